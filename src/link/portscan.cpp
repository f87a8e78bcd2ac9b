/*
 * Finds registers by opening COM ports as short-lived probes on the RegisterLink: OpenablePorts
 * tests which ports open, ScanPorts queries addresses on the given ports, and ConnectFirstRegister
 * runs a first-only scan and then opens the found port as the link's own.
 */
#include "link/portscan.h"

#include "link/exchange.h"

#include "link/commands.h"
#include "link/frames.h"
#include "link/registerlink.h"

// Every probe opens with a copy of the user's line settings; the user's own
// settings are never touched, and their port stays closed until the caller opens it.
QList<int> OpenablePorts(RegisterLink& link, const std::function<void(int)>& each) {
    link.ClosePort();
    QList<int> ports;
    for (int n = 1; n <= kMaxComPort; ++n) {
        // Called even for ports that then fail to open, so progress can be shown for all 99.
        if (each) each(n);
        PortSettings probe = link.Settings();
        probe.port = n;
        if (link.OpenProbe(probe)) {
            ports << n;
            link.CloseProbe();
        }
    }
    return ports;
}

QList<FoundRegister> ScanPorts(RegisterLink& link, const QList<int>& ports, const PortScan& how) {
    QList<FoundRegister> found;
    PortSettings probe = how.settings.value_or(link.Settings());
    for (int address : how.addresses) {
        for (int port : ports) {
            if (link.CancelRequested()) return found;
            probe.port = port;
            if (!link.OpenProbe(probe)) continue;
            if (how.probing) how.probing(port, address);
            if (QueryRegister(link, uint8_t(address), how.frameNumber)) {
                found.append({port, address, how.identify ? how.identify(address) : QString()});
                if (how.firstOnly) {
                    // This return skips the shared close below, so the probe is closed here.
                    link.CloseProbe();
                    return found;
                }
            }
            link.CloseProbe();
        }
    }
    return found;
}

bool ConnectFirstRegister(RegisterLink& link) {
    PortSettings wanted = link.Settings();
    wanted.baud = 115200;
    wanted.port = kNoPort;
    // The port is forgotten now, so a failed search leaves no port chosen.
    link.UseSettings(wanted);
    QList<int> ports;
    for (int n = 1; n <= kMaxComPort; ++n) ports << n;
    PortScan scan;
    scan.addresses = {link.Address()};
    scan.frameNumber = kSingleFrame;
    scan.firstOnly = true;
    // A cancel left over from an earlier scan would otherwise end this one before its first probe.
    link.ClearCancel();
    const QList<FoundRegister> found = ScanPorts(link, ports, scan);
    if (found.isEmpty()) return false;
    wanted.port = found.first().port;
    return link.OpenPort(wanted, true) == 0;
}
