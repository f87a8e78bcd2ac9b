/*
 * Opens a register's line over the network. A port name is parsed into a kind, host and port, and
 * a TCP connection is made to it within a deadline. A raw line is then watched briefly in case the
 * server hangs up (SettleRaw), and an RFC 2217 line gets a telnet opening and its line settings
 * (TelnetStream::Negotiate). TelnetStream keeps its decoding state between calls, so Decode can
 * take incoming bytes split anywhere. Option requests it declines pile up in replies_ until
 * TakeReplies hands them out to be sent; Negotiate flushes them itself.
 */
#include "link/netport.h"

#include <QUrl>
#include <cerrno>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// kWill to kDont are 251 to 254, just below kIac, which lets Decode treat every byte from kWill
// upward after an IAC as one of these four verbs.
constexpr uint8_t kIac = 255, kSb = 250, kSe = 240, kWill = 251, kWont = 252, kDo = 253, kDont = 254;
constexpr uint8_t kBinary = 0, kSuppressGoAhead = 3, kComPort = 44;
// COM-PORT commands the client sends; the server confirms each with 100 added.
constexpr uint8_t kSetBaud = 1, kSetDataSize = 2, kSetParity = 3, kSetStopSize = 4, kSetControl = 5;

using Steady = std::chrono::steady_clock;

// The result is clamped at 0, so poll gets a zero timeout once the deadline has passed instead of
// a negative one, which would wait without end.
int MsLeft(Steady::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Steady::now()).count();
    return left < 0 ? 0 : int(left);
}

// Makes a non-blocking socket send like a blocking one with a deadline: a full send buffer
// (EAGAIN) or a zero-byte send waits for POLLOUT for the time left. MSG_NOSIGNAL makes a hung-up
// peer an error return rather than SIGPIPE.
bool SendAll(int fd, const QByteArray& bytes, Steady::time_point end) {
    int done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (w > 0) {
            done += int(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN) return false;
        pollfd p{fd, POLLOUT, 0};
        // A timeout or poll error returns false, and whatever part was already sent stays sent.
        if (::poll(&p, 1, MsLeft(end)) <= 0) return false;
    }
    return true;
}

// One COM-PORT command with its value. The value goes through Escape so that any 0xFF byte in it
// is doubled and not read as a telnet command. For example, baud 9600 is 00 00 25 80, with nothing
// to double.
QByteArray ComPortCommand(uint8_t command, const QByteArray& value) {
    QByteArray b{"\xff\xfa"};
    b += char(kComPort);
    b += char(command);
    b += TelnetStream::Escape(reinterpret_cast<const uint8_t*>(value.constData()), int(value.size()));
    b += "\xff\xf0";
    return b;
}

}  // namespace

bool LooksLikeNetAddress(const QString& text) {
    return text.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive);
}

NetAddress ParseNetAddress(const QString& text) {
    if (!LooksLikeNetAddress(text)) return {};
    const QUrl url(text, QUrl::StrictMode);
    const int port = url.port(-1);
    if (!url.isValid() || url.host().isEmpty() || port < 1 || port > 65535) return {};
    if (!url.path().isEmpty() && url.path() != QLatin1String("/")) return {};
    NetAddress a;
    a.kind = url.scheme().compare(QLatin1String("tcp"), Qt::CaseInsensitive) == 0 ? NetAddress::Raw : NetAddress::Rfc2217;
    a.host = url.host();
    a.port = uint16_t(port);
    return a;
}

// Tries each resolved address in turn until one connects, all under one deadline. On failure errno
// is EINVAL for kind None, EHOSTUNREACH when the lookup fails, and otherwise the last attempt's
// error.
int ConnectTcp(const NetAddress& address, int ms) {
    if (address.kind == NetAddress::None) {
        errno = EINVAL;
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = address.host.toUtf8();
    const QByteArray service = QByteArray::number(address.port);
    // getaddrinfo reports its own codes, not errno values, so every lookup failure is given
    // EHOSTUNREACH.
    if (::getaddrinfo(host.constData(), service.constData(), &hints, &found) != 0 || !found) {
        errno = EHOSTUNREACH;
        return -1;
    }
    const Steady::time_point end = Steady::now() + std::chrono::milliseconds(ms);
    int fd = -1;
    int error = ECONNREFUSED;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        // The socket is non-blocking from the start, so connect returns EINPROGRESS and the wait
        // can be bounded by poll.
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        // Writable means the connect has finished, and its outcome is read from SO_ERROR. A poll
        // that times out or fails counts as ETIMEDOUT.
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            r = ::poll(&p, 1, MsLeft(end)) == 1 ? 0 : -1;
            int soError = r == 0 ? 0 : ETIMEDOUT;
            socklen_t length = sizeof soError;
            if (r == 0) ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length);
            r = soError == 0 ? 0 : -1;
            errno = soError;
        }
        // The failed socket is closed and fd reset to -1, so the loop moves on to the next
        // address.
        if (r != 0) {
            error = errno;
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        errno = error;
        return -1;
    }
    // Every frame goes out the moment it is written, and a server that went
    // away without a word is noticed in the end.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    return fd;
}

// Each 0xFF is sent twice. Data 41 FF 42 becomes 41 FF FF 42.
QByteArray TelnetStream::Escape(const uint8_t* data, int n) {
    QByteArray out;
    out.reserve(n + 8);
    for (int i = 0; i < n; ++i) {
        out += char(data[i]);
        if (data[i] == kIac) out += char(kIac);
    }
    return out;
}

// Counts the escaped size byte by byte and returns the index of the first data byte not wholly
// sent. For data 41 FF 42 and sent 2, the 41 carries 1 and the FF brings the count to 3, which is
// over 2, so the result is 1. A half-sent doubled 0xFF does not count as sent.
int TelnetStream::DataBytesIn(const uint8_t* data, int n, int sent) {
    int carried = 0;
    for (int i = 0; i < n; ++i) {
        carried += data[i] == kIac ? 2 : 1;
        if (carried > sent) return i;
    }
    return n;
}

void TelnetStream::Option(uint8_t verb, uint8_t option) {
    // We asked for these ourselves at the opening; the server's yes needs no
    // answer, and anything else it asks for is declined once.
    const bool ours = verb == kDo || verb == kDont
                          ? option == kBinary || option == kSuppressGoAhead || option == kComPort
                          : option == kBinary || option == kSuppressGoAhead;
    // The server's DO or DONT for COM-PORT answers the WILL from our opening, and Negotiate waits
    // until comPort_ leaves -1.
    if (option == kComPort && (verb == kDo || verb == kDont)) comPort_ = verb == kDo ? 1 : 0;
    // WONT and DONT are never answered, so the two sides cannot keep declining each other. A DO
    // for any other option is answered WONT, and a WILL is answered DONT.
    if (ours || verb == kWont || verb == kDont) return;
    replies_ += char(kIac);
    replies_ += char(verb == kDo ? kWont : kDont);
    replies_ += char(option);
}

void TelnetStream::Subnegotiation() {
    // Needs at least the option, the command and one value byte. A confirmation is the client's
    // command plus 100, so 101 is SET-BAUDRATE (1).
    if (sub_.size() < 3 || uint8_t(sub_[0]) != kComPort) return;
    const int command = uint8_t(sub_[1]) - 100;
    if (command < kSetBaud || command > kSetControl) return;  // notifications and the rest: not needed here
    uint32_t value = 0;
    // Up to four value bytes are read big-endian, and any further bytes are ignored. 00 00 25 80
    // gives 9600, and a single byte gives itself.
    for (int i = 2; i < sub_.size() && i < 6; ++i) value = value << 8 | uint8_t(sub_[i]);
    confirmed_[command] = value;
    seen_[command] = true;
}

// out never passes i, so writing data bytes back into the same buffer only overwrites bytes that
// were already read.
int TelnetStream::Decode(uint8_t* bytes, int n) {
    int out = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t b = bytes[i];
        switch (state_) {
            case Data:
                if (b == kIac) state_ = Iac;
                else bytes[out++] = b;
                break;
            case Iac:
                if (b == kIac) {
                    bytes[out++] = b;
                    state_ = Data;
                } else if (b >= kWill) {
                    verb_ = b;
                    state_ = Verb;
                } else if (b == kSb) {
                    sub_.clear();
                    state_ = Sub;
                } else {
                    state_ = Data;  // a command without an option (NOP, GA, ...)
                }
                break;
            case Verb:
                Option(verb_, b);
                state_ = Data;
                break;
            case Sub:
                if (b == kIac) state_ = SubIac;
                else if (sub_.size() < 64) sub_ += char(b);
                break;
            case SubIac:
                if (b == kIac) {
                    // A doubled IAC inside a subnegotiation is one 0xFF of its value.
                    if (sub_.size() < 64) sub_ += char(b);
                    state_ = Sub;
                } else {
                    // Only SE ends a subnegotiation so that it gets parsed; any other byte after
                    // an IAC drops it unread.
                    if (b == kSe) Subnegotiation();
                    state_ = Data;
                }
                break;
        }
    }
    return out;
}

// Waits the whole ms. Silence, or data that is read and thrown away, ends as Ready when the time
// is up. End-of-stream or a receive error ends as Closed, and POLLRDHUP makes the poll wake when
// the peer half-closes.
NetOpen SettleRaw(int fd, int ms) {
    const Steady::time_point end = Steady::now() + std::chrono::milliseconds(ms);
    uint8_t buffer[256];
    for (;;) {
        pollfd p{fd, POLLIN | POLLRDHUP, 0};
        const int ready = ::poll(&p, 1, MsLeft(end));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return NetOpen::Ready;
        // The server's words before it hangs up ("... already in use") are
        // nobody's answer; what matters is that it hung up.
        const ssize_t r = ::recv(fd, buffer, sizeof buffer, 0);
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) return NetOpen::Closed;
    }
}

// Two stages share one deadline. First comes the opening, awaited until COM-PORT is answered; then
// all five settings go out in one write and are awaited until each is confirmed. The result is
// Closed whenever the server hung up, and Refused for a timeout, a declined option or a setting
// confirmed with another value.
NetOpen TelnetStream::Negotiate(int fd, const PortSettings& s, int ms) {
    const Steady::time_point end = Steady::now() + std::chrono::milliseconds(ms);
    bool closed = false;
    // Reads until `done` holds, answering the server on the way; the data that
    // comes before the line is set up is nobody's answer.
    // A send fails only when the server hung up.
    auto reply = [&] {
        // Once closed is set it stays set. Queued replies are flushed before every wait and once
        // more at the end, so each decline reaches the server.
        closed = closed || (!replies_.isEmpty() && !SendAll(fd, TakeReplies(), end));
        return !closed;
    };
    auto await = [&](const auto& done) {
        uint8_t buffer[512];
        while (!done()) {
            if (!reply()) return false;
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, MsLeft(end));
            if (ready < 0 && errno == EINTR) continue;
            // On a timeout or poll error the caller reports Refused, unless the server was also
            // seen to hang up.
            if (ready <= 0) return false;
            const ssize_t r = ::recv(fd, buffer, sizeof buffer, 0);
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) {
                closed = true;
                return false;
            }
            if (r > 0) Decode(buffer, int(r));
        }
        return reply();
    };
    const QByteArray opening{"\xff\xfb\x2c\xff\xfb\x00\xff\xfd\x00\xff\xfd\x03", 12};
    if (!SendAll(fd, opening, end) || !await([&] { return comPort_ != -1; })) return closed ? NetOpen::Closed : NetOpen::Refused;
    // comPort_ 0 means the server answered DONT.
    if (comPort_ != 1) return NetOpen::Refused;

    const uint32_t baud = s.baud;
    // Big-endian, as Subnegotiation reads it back: 115200 is 00 01 C2 00.
    const QByteArray baudBytes{QByteArray(1, char(baud >> 24)) + char(baud >> 16 & 0xFF) + char(baud >> 8 & 0xFF) +
                               char(baud & 0xFF)};
    // Parity: none, odd, even, mark, space are 1-5 on the wire; stop bits one,
    // two and one and a half are 1-3; flow control none, XON/XOFF, hardware 1-3.
    const uint8_t wanted[6] = {0, 0, s.dataBits, uint8_t(s.parity + 1), uint8_t(s.stopBits == 2 ? 2 : s.stopBits == 1 ? 3 : 1),
                               uint8_t(s.rtsCts ? 3 : s.xonXoff ? 2 : 1)};
    QByteArray settings = ComPortCommand(kSetBaud, baudBytes);
    // wanted is indexed by command code; index 0 is unused and index 1 is unused here because the
    // baud goes as the four bytes above.
    for (uint8_t c = kSetDataSize; c <= kSetControl; ++c) settings += ComPortCommand(c, QByteArray(1, char(wanted[c])));
    // Cleared just before sending, so only confirmations that arrive after this batch count.
    std::fill(std::begin(seen_), std::end(seen_), false);
    if (!SendAll(fd, settings, end)) return NetOpen::Closed;
    if (!await([&] { return seen_[1] && seen_[2] && seen_[3] && seen_[4] && seen_[5]; })) return closed ? NetOpen::Closed : NetOpen::Refused;
    // The server must confirm the exact baud asked for; one that confirms a different rate is
    // Refused.
    if (confirmed_[kSetBaud] != baud) return NetOpen::Refused;
    for (uint8_t c = kSetDataSize; c <= kSetControl; ++c)
        if (confirmed_[c] != wanted[c]) return NetOpen::Refused;
    return NetOpen::Ready;
}
