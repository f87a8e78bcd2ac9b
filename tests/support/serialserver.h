#pragma once
// A real serial-device server (ser2net) of the tests' own on 127.0.0.1, in front
// of a serial device: one raw TCP port and one RFC 2217 (telnet) port, both on
// free ports, stopped when the object goes, also after a failed test or run.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class SerialServer {
public:
    // charDelay: the server waits for a pause on the line before it sends what
    // came, as it ships; off, bytes go on as they come (the tests need no waits).
    explicit SerialServer(const QString& device, bool charDelay = false);
    ~SerialServer();
    bool Running() const { return running_; }
    QString Error() const { return error_; }
    QString RawUrl() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(rawPort_); }
    QString TelnetUrl() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(telnetPort_); }
    // The server goes away at once, its connections dropped.
    void Kill();

private:
    QTemporaryDir dir_;
    QProcess process_;
    int rawPort_ = 0, telnetPort_ = 0;
    bool running_ = false;
    QString error_;
};

// A TCP port on 127.0.0.1 nobody listens on now.
int FreeTcpPort();
