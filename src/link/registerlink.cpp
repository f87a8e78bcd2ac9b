#include "link/registerlink.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "common/clock.h"
#include "common/prompts.h"
#include "common/appstate.h"
#include "link/frames.h"
#include "link/netport.h"
#include "link/portpath.h"

bool SetArbitraryBaudRate(int fd, unsigned baud);

namespace {

speed_t StandardSpeed(uint32_t baud) {
    switch (baud) {
        case 110: return B110;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        case 460800: return B460800;
        case 921600: return B921600;
        default: return B0;
    }
}

// Sleeps until `until` (never past `deadline`) with a timer that fires within
// a microsecond or two, not the default 50 µs late (the reading thread's timers
// keep that from then on): the wake-up must come before the last byte of a
// frame, which at 115200 baud is 87 µs long.
void SleepUntil(std::chrono::steady_clock::time_point until, RegisterLink::Deadline deadline) {
    thread_local bool precise = ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0) == 0;
    (void)precise;
    until = std::min(until, deadline);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
    const timespec at{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// How much longer than a local line a network port may take to begin an
// answer: the way there and back, and the server's own buffering.
constexpr int kNetworkSlackMs = 500;
// How long a network port may take to connect and, over RFC 2217, to set the
// line up.
constexpr int kNetworkOpenMs = 3000;
// How long a raw connection is watched for the server hanging up at once, and
// how long to wait before trying again when it does.
constexpr int kNetworkSettleMs = 50;
constexpr int kNetworkRetryMs = 100;

// Errors after which the port is gone: a vanished device, a dropped connection.
bool LostError(int error) {
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE || error == ECONNRESET ||
           error == ETIMEDOUT || error == EHOSTUNREACH || error == ENETUNREACH;
}

int MsUntil(RegisterLink::Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : int(left.count());
}

}  // namespace

RegisterLink::RegisterLink(Prompts& prompts, Clock& clock) : prompts_(prompts), clock_(clock) {}

RegisterLink::~RegisterLink() { CloseHandle(); }

void RegisterLink::UseSettings(const PortSettings& settings) {
    ClosePort();
    settings_ = settings;
}

int RegisterLink::OpenRegisterPort(bool showMessages) {
    if (OpenPort(settings_, showMessages) == 0) return 0;
    settings_.port = kNoPort;
    return 1;
}

int RegisterLink::OpenHandle(const PortSettings& wanted) {
    CloseHandle();
    device_ = PortTarget(ComPortPath(wanted.port));
    if (device_.isEmpty()) return 1;
    if (LooksLikeNetAddress(device_)) return OpenNetwork(device_);
    const QByteArray path = QFile::encodeName(device_);
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A device the user may not open is not a missing one: the user can fix it.
    if (fd < 0) return errno == EACCES || errno == EPERM ? 3 : 1;
    if (!isatty(fd)) {
        ::close(fd);
        return 1;
    }
    // Exclusive: a port held by another program, or by a second handle of this one,
    // does not open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return 4;
    }
    ::ioctl(fd, TIOCEXCL);
    fd_ = fd;
    timeouts_ = CommTimeouts{0, 1, 100, 10, 100};
    if (!Configure()) {
        CloseHandle();
        return 2;
    }
    countersKnown_ = false;
    lost_ = false;
    LineState();  // clears whatever error was pending
    return 0;
}

int RegisterLink::OpenNetwork(const QString& text) {
    const NetAddress address = ParseNetAddress(text);
    if (address.kind == NetAddress::None) return 1;
    const PortSettings& s = Line();
    if (address.kind == NetAddress::Rfc2217 && !SettingsPossible(s)) return 2;
    const Deadline end = std::chrono::steady_clock::now() + std::chrono::milliseconds(clock_.TimeoutMs(kNetworkOpenMs));
    for (;;) {
        const int fd = ConnectTcp(address, MsUntil(end));
        if (fd < 0) return 5;
        fd_ = fd;
        network_ = true;
        NetOpen how = NetOpen::Ready;
        if (address.kind == NetAddress::Rfc2217) {
            telnet_ = std::make_unique<TelnetStream>();
            how = telnet_->Negotiate(fd_, s, MsUntil(end));
        } else {
            how = SettleRaw(fd_, kNetworkSettleMs);
        }
        if (how == NetOpen::Ready) break;
        CloseHandle();
        if (how == NetOpen::Refused) return 2;
        // A server hangs up while its device is still held: by another
        // client (a port in use), or for a moment after the previous one left.
        if (MsUntil(end) < kNetworkRetryMs) return 4;
        ::poll(nullptr, 0, kNetworkRetryMs);
    }
    timeouts_ = CommTimeouts{0, 1, 100, 10, 100};
    lost_ = false;
    return 0;
}

QString OpenFailureText(int port, const QString& device, int reason) {
    // A register on the network is known by its address, not by a COM number.
    const bool network = LooksLikeNetAddress(device);
    const QString head = QStringLiteral("Nie mogę otworzyć portu ") +
                         (network ? device : QStringLiteral("COM") + QString::number(port));
    switch (reason) {
        case 2: return head + QStringLiteral(" z takimi ustawieniami.");
        case 3:
            return head + QStringLiteral(": brak uprawnień do urządzenia ") + device +
                   QStringLiteral(". Dodaj swojego użytkownika do grupy dialout (sudo usermod -aG dialout $USER) i "
                                  "zaloguj się ponownie.");
        case 4:
            return head + (network ? QStringLiteral(": port serwera jest zajęty przez innego klienta.")
                                   : QStringLiteral(": port jest zajęty przez inny program."));
        case 5:
            return head + QStringLiteral(": brak połączenia. Sprawdź, czy serwer portów jest włączony i osiągalny w sieci.");
        default: return head + QLatin1Char('.');
    }
}

int RegisterLink::OpenPort(const PortSettings& wanted, bool showMessages) {
    const bool wasOpen = IsOpen() && !probing_;
    probing_ = false;
    const PortSettings previous = settings_;
    settings_ = wanted;  // Configure() applies the settings of the line
    const int r = OpenHandle(wanted);
    openReason_ = r;
    openFailure_ = r != 0 ? OpenFailureText(wanted.port, device_, r) : QString();
    if (r != 0) {
        if (showMessages) prompts_.Message(openFailure_);
        settings_ = previous;
        if (wasOpen) emit closed();
        return 1;
    }
    emit opened(settings_.port);
    return 0;
}

void RegisterLink::ClosePort() {
    const bool wasOpen = IsOpen() && !probing_;
    CloseHandle();
    probing_ = false;
    if (wasOpen) emit closed();
}

void RegisterLink::Disconnect() {
    ClosePort();
    settings_.port = kNoPort;
}

bool RegisterLink::OpenProbe(const PortSettings& probe) {
    ClosePort();
    probing_ = true;
    probe_ = probe;
    if (OpenHandle(probe) == 0) return true;
    probing_ = false;
    return false;
}

void RegisterLink::CloseProbe() {
    if (!probing_) return;
    CloseHandle();
    probing_ = false;
}

void RegisterLink::PortLost() {
    const bool user = !probing_;
    const int port = Line().port;
    CloseHandle();
    probing_ = false;
    if (lost_) return;
    lost_ = true;
    lostTold_ = true;
    const QString message = QStringLiteral("Utracono połączenie z kasą (") + LineName(port) + QStringLiteral(").");
    if (holdLoss_) heldLoss_ = message;
    else prompts_.Message(message);
    if (user) emit lost(settings_.port);
}

QString RegisterLink::PortLabel() const {
    return LooksLikeNetAddress(device_) ? device_ : ComPortName(PortInUse());
}

QString RegisterLink::LineName(int port) const {
    return LooksLikeNetAddress(device_) ? device_ : QStringLiteral("COM") + QString::number(port);
}

void RegisterLink::HoldLossMessage(bool hold) {
    holdLoss_ = hold;
    if (!hold && !heldLoss_.isEmpty()) prompts_.Message(TakeLossMessage());
}

bool RegisterLink::SettingsPossible(const PortSettings& s) {
    if (s.dataBits < 5 || s.dataBits > 8 || s.parity > 4 || s.baud == 0) return false;
    return s.stopBits == 0 || s.stopBits == 2;  // 1.5 stop bits do not exist here
}

bool RegisterLink::Configure() {
    const PortSettings& s = Line();
    if (!SettingsPossible(s)) return false;
    termios t {};
    if (::tcgetattr(fd_, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[s.dataBits - 5];
    switch (s.parity) {
        case 1: t.c_cflag |= PARENB | PARODD; break;
        case 2: t.c_cflag |= PARENB; break;
        case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case 4: t.c_cflag |= PARENB | CMSPAR; break;
        default: break;
    }
    if (s.parity != 0) t.c_iflag |= INPCK;
    if (s.stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.xonXoff) t.c_iflag |= IXON | IXOFF;
    if (s.rtsCts) t.c_cflag |= CRTSCTS;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t speed = StandardSpeed(s.baud);
    if (speed != B0) ::cfsetspeed(&t, speed);
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    if (speed == B0 && !SetArbitraryBaudRate(fd_, s.baud)) return false;
    int dtr = TIOCM_DTR;
    ::ioctl(fd_, TIOCMBIC, &dtr);  // DTR dropped; a pseudo-terminal has no modem lines
    return true;
}

void RegisterLink::CloseHandle() {
    if (fd_ < 0) return;
    // The exclusive flag outlives the close on a pseudo-terminal whose other end
    // stays open; clear it so the next open succeeds.
    if (!network_) {
        ::ioctl(fd_, TIOCNXCL);
        ::flock(fd_, LOCK_UN);
    }
    ::close(fd_);
    fd_ = -1;
    network_ = false;
    telnet_.reset();
}

int RegisterLink::LineState() {
    if (fd_ < 0) return 1;
    if (network_) return 0;  // the server keeps the line's errors to itself
    serial_icounter_struct c {};
    if (::ioctl(fd_, TIOCGICOUNT, &c) != 0) {
        // A pseudo-terminal (or a driver without counters) has no line errors.
        if (errno != ENOTTY && errno != EINVAL) return 1;
    } else {
        const int now[5] = {c.frame, c.overrun, c.parity, c.brk, c.buf_overrun};
        bool grew = false;
        if (countersKnown_)
            for (int i = 0; i < 5; ++i) grew = grew || now[i] != counters_[i];
        std::memcpy(counters_, now, sizeof counters_);
        countersKnown_ = true;
        if (grew) return 1;
    }
    if (Line().rtsCts) {
        int lines = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) == 0 && !(lines & TIOCM_CTS)) return 2;
    }
    return 0;
}

int RegisterLink::WriteWithin(const uint8_t* source, int count, int totalMs) {
    const Deadline deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(clock_.TimeoutMs(totalMs));
    // Telnet carries 0xFF doubled; what counts is how much of the frame went.
    const QByteArray escaped = telnet_ ? TelnetStream::Escape(source, count) : QByteArray();
    const uint8_t* data = telnet_ ? reinterpret_cast<const uint8_t*>(escaped.constData()) : source;
    const int n = telnet_ ? int(escaped.size()) : count;
    const auto carried = [&](int done) { return telnet_ ? TelnetStream::DataBytesIn(source, count, done) : done; };
    int done = 0;
    while (done < n) {
        const ssize_t w = network_ ? ::send(fd_, data + done, size_t(n - done), MSG_NOSIGNAL)
                                   : ::write(fd_, data + done, size_t(n - done));
        if (w > 0) {
            done += int(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN) return done > 0 ? carried(done) : -1;
        const int left = MsUntil(deadline);
        if (left <= 0) break;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, left);
    }
    return carried(done);
}

bool RegisterLink::Send(const Frame& frame) {
    QByteArray bytes = frame.Bytes(address_);
    if (bytes.isEmpty()) return false;
    return SendBytes(reinterpret_cast<uint8_t*>(bytes.data()), 1, int(bytes.size())) == 0;
}

int RegisterLink::SendBytes(uint8_t* buffer, int mode, int length) {
    if (Line().port == kNoPort) {
        prompts_.Message(QStringLiteral("Nie wybrano portu komunikacyjnego."));
        return 1;
    }
    if (lost_) {
        // Until it is connected again, every operation says what happened, but
        // a transfer says it once.
        if (runDepth_ == 0 || !lostTold_)
            prompts_.Message(QStringLiteral("Utracono połączenie z kasą (") + LineName(Line().port) + QStringLiteral(")."));
        lostTold_ = true;
        return 1;
    }
    // What the register sends from now on is the answer to this write.
    rxAt_ = 0;
    int sent = 0;
    int idle = 0;
    for (;;) {
        int n = length - sent;
        if (mode == 0) {
            const void* zero = std::memchr(buffer + sent, 0, size_t(n));
            if (zero) n = int(static_cast<const uint8_t*>(zero) - (buffer + sent));
        }
        // Read time-outs stay in force for the reply that follows. A probe
        // gives up sooner: a search waits this long for every silent address.
        timeouts_ = CommTimeouts{0, 10, probing_ ? kProbeReplyMs : 1000, 20, SendWriteConstant(n, Line().baud)};
        int written = -1;
        if (fd_ >= 0) {
            written = WriteWithin(buffer + sent, n, timeouts_.writeMultiplier * n + timeouts_.writeConstant);
        } else {
            errno = EBADF;  // selected but not open: the line test below reports it
        }
        if (written < 0 && LostError(errno)) {
            // The port was lost (an unplugged adapter, a dropped connection):
            // reopen and try again; a port that does not come back is given up.
            if (OpenHandle(Line()) != 0) {
                PortLost();
                return 1;
            }
            continue;
        }
        if (written == n) return 0;
        if (LineState() == 1) {
            buffer[0] = 0;
            prompts_.Message(QStringLiteral("Wystąpił błąd transmisji."));
            if (probing_) {
                CloseProbe();
            } else {
                Disconnect();
            }
            return 1;
        }
        if (Line().xonXoff || Line().rtsCts) {
            if (!waitForLine_ || !waitForLine_()) {
                buffer[0] = 0;
                return 1;
            }
        } else {
            clock_.Sleep(1);
            if (++idle > 1000) {
                buffer[0] = 0;
                return 1;
            }
        }
        if (written > 0) sent += written;
    }
}

RegisterLink::Deadline RegisterLink::ReadDeadline(int n) const {
    const int total = timeouts_.readMultiplier * n + timeouts_.readConstant + (network_ ? kNetworkSlackMs : 0);
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(clock_.TimeoutMs(total));
}

int RegisterLink::ReadUntil(uint8_t* dst, int n, Deadline deadline, const WholeCount& whole) {
    if (fd_ < 0 || n <= 0) return 0;
    int got = 0;
    bool hungUp = false;
    bool due = false;
    bool counted = !whole;
    bool fresh = false;  // bytes came since the last wait
    for (;;) {
        if (Abandoned()) break;
        const ssize_t r = ReadSome(dst + got, n - got);
        if (r > 0) {
            // Kept for the receive-buffer view as well.
            const int keep = qMin(int(r), kRxSize - rxAt_);
            if (keep > 0 && dst + got != rx_ + rxAt_) std::memcpy(rx_ + rxAt_, dst + got, size_t(keep));
            rxAt_ += keep;
            got += int(r);
            fresh = true;
            if (!counted) {
                const int count = whole(dst, got);
                counted = count > 0;
                // The rest may be waiting already: taken before any sleep.
                if (counted && count > n) {
                    n = count;
                    continue;
                }
            }
        }
        if (got >= n || due) break;
        // A raw line reads 0 when nothing is there; after a hang-up it always
        // does, and a vanished device fails outright. A socket reads 0 only
        // when the server closed the connection.
        if ((r == 0 && (hungUp || network_)) || (r < 0 && LostError(errno))) {
            PortLost();
            break;
        }
        if (r < 0 && errno != EAGAIN && errno != EINTR) break;
        const int left = MsUntil(deadline);
        if (left <= 0) break;
        // Bytes on their way take their time on the line, and a waiting poll
        // wakes for every one of them (whatever VMIN says): sleep until all but
        // the last can be in, then poll for it, so a frame costs a few
        // wake-ups, not ninety, and the read still ends the moment the last
        // byte is there.
        // Over the network bytes come in packets, not at the line's pace.
        if (fresh && n - got > 1 && Line().baud > 0 && !network_) {
            const qint64 bits = 1 + Line().dataBits + (Line().parity ? 1 : 0) + (Line().stopBits ? 2 : 1);
            SleepUntil(std::chrono::steady_clock::now() +
                           std::chrono::nanoseconds(qint64(n - got - 1) * bits * 1000000000 / Line().baud),
                       deadline);
        }
        fresh = false;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        // A signal (the command line's interrupt, a resized terminal) is no
        // silence from the register: the wait goes on to its deadline.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        // At the deadline what did come is still taken: the caller judges a
        // short frame, it does not lose it.
        due = ready == 0;
        if (p.revents & (POLLERR | POLLNVAL)) {
            PortLost();
            break;
        }
        hungUp = (p.revents & POLLHUP) != 0;
    }
    return got;
}

QByteArray RegisterLink::Read(int n) {
    n = qBound(0, n, int(kRxSize));
    QByteArray bytes(n, '\0');
    bytes.truncate(ReadUntil(reinterpret_cast<uint8_t*>(bytes.data()), n, ReadDeadline(n)));
    return bytes;
}

bool RegisterLink::WaitForInput(Deadline deadline) {
    for (;;) {
        if (fd_ < 0 || Abandoned()) return false;
        if (BytesWaiting() > 0) return true;
        const int left = MsUntil(deadline);
        if (left <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        if (p.revents & (POLLERR | POLLNVAL)) {
            PortLost();
            return false;
        }
        if (p.revents & POLLIN) return true;
        // A hung-up line answers at once: the slice is waited out instead.
        ::poll(nullptr, 0, left);
        return false;
    }
}

QByteArray RegisterLink::TakeWaiting(int n) {
    // A look at the port: what is taken is not kept as a reply.
    n = qMin(n, BytesWaiting());
    if (n <= 0) return {};
    QByteArray bytes(n, '\0');
    const ssize_t r = ReadSome(reinterpret_cast<uint8_t*>(bytes.data()), n);
    bytes.truncate(r > 0 ? int(r) : 0);
    return bytes;
}

ssize_t RegisterLink::ReadSome(uint8_t* dst, int n) {
    const ssize_t r = ::read(fd_, dst, size_t(n));
    if (r > 0 && network_) {
        // A server that sends a frame in two pieces holds the second until the
        // first is acknowledged (Nagle's rule); a delayed acknowledgement would
        // then cost 40 ms a frame. The kernel forgets this, so it is said again.
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
    }
    if (r <= 0 || !telnet_) return r;
    const int data = telnet_->Decode(dst, int(r));
    const QByteArray replies = telnet_->TakeReplies();
    if (!replies.isEmpty()) ::send(fd_, replies.constData(), size_t(replies.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (data > 0) return data;
    errno = EAGAIN;  // only telnet's own talk came
    return -1;
}

int RegisterLink::BytesWaiting() const {
    if (fd_ < 0) return 0;
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0) return 0;
    return n;
}

int RegisterLink::DrainWaiting() {
    if (fd_ < 0) return 0;
    int drained = 0;
    uint8_t bytes[256];
    for (;;) {
        const ssize_t r = ReadSome(bytes, int(sizeof bytes));
        if (r > 0) {
            drained += int(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        return drained;
    }
}

int RegisterLink::FlushPort() {
    const CommTimeouts saved = timeouts_;
    timeouts_ = CommTimeouts{0, 0, 1, 0, 1};
    int last = 0;
    uint8_t drained[50];
    // Quiet is judged on the line's own time: a network port's allowance is
    // for an answer to begin, not for silence to be believed.
    const auto quiet = [&] {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(clock_.TimeoutMs(timeouts_.readConstant));
    };
    for (int i = 0; i < 8192; ++i) {
        last = ReadUntil(drained, 50, quiet());
        if (last < 1) break;
    }
    timeouts_ = CommTimeouts{saved.readInterval, 1, 100, 10, 10};
    if (last > 0) {
        prompts_.Message(QStringLiteral("Wystąpił błąd komunikacji"));
        return 1;
    }
    return 0;
}

void FollowLink(RegisterLink& link, AppState& app) {
    QObject::connect(&link, &RegisterLink::opened, &link, [&app] { app.PortOpened(); });
    QObject::connect(&link, &RegisterLink::closed, &link, [&app] { app.PortClosed(); });
    QObject::connect(&link, &RegisterLink::lost, &link, [&app] { app.PortClosed(); });
}
