/*
 * Runs ser2net as a child process in front of a serial device. Two free loopback ports are picked,
 * a YAML configuration naming both is written into a temporary directory, and the server is
 * started in the foreground. The constructor then polls the kernel's TCP table until both ports
 * listen. Any failing step leaves a reason in error_ and running_ false. Kill, also called by the
 * destructor, stops the process and waits for it.
 */
#include "support/serialserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Binding to port 0 lets the kernel pick a free port, which getsockname reads back. The socket is
// closed before returning, and 0 comes back when bind or getsockname fails.
int FreeTcpPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

namespace {
// Whether 127.0.0.1:port is listening, from the kernel's table (a test
// connection would make the server open the device).
bool Listening(int port) {
    QFile f(QStringLiteral("/proc/net/tcp"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray local = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper().toLatin1();
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[1] == local && fields[3] == "0A") return true;
    }
    return false;
}
}  // namespace

SerialServer::SerialServer(const QString& device, bool charDelay) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ser2net"), {"/usr/sbin", "/usr/bin", "/sbin"});
    if (program.isEmpty()) {
        error_ = QStringLiteral("ser2net is not installed (scripts/install-deps.sh installs it)");
        return;
    }
    rawPort_ = FreeTcpPort();
    // The first probe's socket is already closed, so the kernel may hand out the same port again;
    // the loop draws until the two ports differ.
    do telnetPort_ = FreeTcpPort();
    while (telnetPort_ == rawPort_);
    const QString config = dir_.filePath(QStringLiteral("ser2net.yaml"));
    QFile f(config);
    // Both connections share this connector: the device at 115200 baud, 8 data bits, no parity and
    // 1 stop bit.
    const QString connector = QStringLiteral("serialdev,%1,115200n81,local").arg(device);
    // When charDelay is false, an options block turning chardelay off is appended to each
    // connection; otherwise the server keeps its default.
    const QString text = QStringLiteral(
                             "connection: &raw\n  accepter: tcp,127.0.0.1,%1\n  connector: %3\n%4"
                             "connection: &telnet\n  accepter: telnet(rfc2217),tcp,127.0.0.1,%2\n  connector: %3\n%4")
                             .arg(rawPort_)
                             .arg(telnetPort_)
                             .arg(connector)
                             .arg(charDelay ? QString() : QStringLiteral("  options:\n    chardelay: false\n"));
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) {
        error_ = QStringLiteral("cannot write ") + config;
        return;
    }
    f.close();
    // -n: stay in the foreground; -u: no UUCP lock files.
    process_.setProgram(program);
    process_.setArguments({QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-P"),
                           dir_.filePath(QStringLiteral("pid")), QStringLiteral("-c"), config});
    // Merged channels let the error below include what the server wrote to its error output.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start();
    if (!process_.waitForStarted(5000)) {
        error_ = QStringLiteral("ser2net did not start");
        return;
    }
    QElapsedTimer t;
    t.start();
    // The check runs every 5 ms for up to 10 s, and a process that has exited ends the wait at
    // once.
    while (!(Listening(rawPort_) && Listening(telnetPort_))) {
        if (process_.state() == QProcess::NotRunning || t.elapsed() > 10000) {
            error_ = QStringLiteral("ser2net is not listening: ") + QString::fromUtf8(process_.readAll());
            return;
        }
        QThread::msleep(5);
    }
    running_ = true;
}

void SerialServer::Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
    running_ = false;
}

SerialServer::~SerialServer() { Kill(); }
