/*
 * Shared helpers for the fuzz targets. FuzzDir is a temporary folder, in memory when /dev/shm is
 * usable. FuzzLine opens a pseudo-terminal, links its device as COM1 in its folder, points
 * TUVO_PORTS_DIR there and opens port 1 on its link. Send feeds bytes to the program's side; Clear
 * empties both sides between inputs.
 */
#include "link/wire.h"
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {
QString FuzzDirTemplate() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    // Falls back to the system temp folder when /dev/shm is missing or not writable.
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/tuvo-fuzz-XXXXXX");
}
}  // namespace

FuzzDir::FuzzDir() : QTemporaryDir(FuzzDirTemplate()) {}

FuzzLine::FuzzLine() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    // The device name from ptsname cannot be opened until grantpt and unlockpt succeed.
    Require(master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0);
    const QString device = QString::fromLocal8Bit(::ptsname(master_));
    Require(QFile::link(device, dir_.path() + QStringLiteral("/COM1")));
    qputenv("TUVO_PORTS_DIR", QFile::encodeName(dir_.path()));
    PortSettings s;
    s.port = 1;
    Require(link.OpenPort(s, false) == 0);
}

FuzzLine::~FuzzLine() {
    link.ClosePort();
    if (master_ >= 0) ::close(master_);
}

void FuzzLine::Send(const QByteArray& bytes) {
    int done = 0;
    while (done < bytes.size()) {
        // The master is non-blocking, so a full line returns at once instead of hanging the run.
        const ssize_t w = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (w <= 0) break;  // the line is full: the rest is lost, as on a real one
        done += int(w);
    }
}

void FuzzLine::Clear() {
    char buf[4096];
    // Reads everything the program wrote, then tcflush drops whatever is still queued either way.
    while (::read(master_, buf, sizeof buf) > 0) {
    }
    ::tcflush(master_, TCIOFLUSH);
    // Also stops on an empty read, so a stale byte count cannot loop forever.
    while (link.BytesWaiting() > 0 && !LinkWire::Read(link, RegisterLink::kRxSize).isEmpty()) {
    }
}
