#pragma once
// A register behind a serial-device server on the network. "tcp://host:port"
// carries the bytes only (the line settings are the server's);
// "rfc2217://host:port" is telnet with the COM-PORT option, so the baud rate and
// line settings are set on the server as on a local port. Only the link uses
// this: above it a network register is a COM port like any other.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "link/portsettings.h"

struct NetAddress {
    enum Kind { None, Raw, Rfc2217 };
    Kind kind = None;
    QString host;
    uint16_t port = 0;
};
// The address a port name stands for; kind None when it is no network address
// (or a malformed one: no host, or a TCP port outside 1-65535).
NetAddress ParseNetAddress(const QString& text);
// "tcp://" or "rfc2217://": meant as a network address, well formed or not.
bool LooksLikeNetAddress(const QString& text);

// Connects within ms: the connected non-blocking socket, or -1 with errno set.
int ConnectTcp(const NetAddress& address, int ms);

// How an opening went: the line is ready; the server refused the option or a
// setting; the server hung up (a serial-device server does that when its
// device is still held, as for a moment after the previous client left).
enum class NetOpen { Ready, Refused, Closed };
// A raw connection is ready unless the server hangs up within ms.
NetOpen SettleRaw(int fd, int ms);

// The telnet side of an RFC 2217 connection: takes commands out of what
// arrives, answers the server's option requests, doubles 0xFF in what is sent.
class TelnetStream {
public:
    // Takes the telnet commands out of n bytes in place: the data bytes left
    // at the front. A command cut between two reads is finished by the next.
    int Decode(uint8_t* bytes, int n);
    // What must be sent back to the server (answers to its requests).
    QByteArray TakeReplies() {
        QByteArray r;
        r.swap(replies_);
        return r;
    }
    // The data with every 0xFF doubled, as telnet carries it.
    static QByteArray Escape(const uint8_t* data, int n);
    // How many of the first n data bytes the first `sent` escaped bytes carry.
    static int DataBytesIn(const uint8_t* data, int n, int sent);

    // The opening: our options, then (once the server took COM-PORT) the line
    // settings, within ms on the connected socket: ready when the server took
    // the option and confirmed every setting as asked.
    NetOpen Negotiate(int fd, const PortSettings& settings, int ms);

private:
    void Option(uint8_t verb, uint8_t option);
    void Subnegotiation();
    enum State { Data, Iac, Verb, Sub, SubIac };
    State state_ = Data;
    uint8_t verb_ = 0;
    QByteArray sub_;
    QByteArray replies_;
    // COM-PORT: -1 not yet answered, 0 refused, 1 taken.
    int comPort_ = -1;
    // The server's confirmations of SET-BAUDRATE .. SET-CONTROL (1-5), by command.
    uint32_t confirmed_[6] = {};
    bool seen_[6] = {};
};
