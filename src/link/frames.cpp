#include "link/frames.h"

#include "image/fields.h"

#include <cstring>

#include "common/clock.h"
#include "common/prompts.h"
#include "link/registererrors.h"
#include "link/registerlink.h"
#include "link/wire.h"

void PrepareFrame(uint8_t* buffer, uint8_t address, int length, uint16_t number, uint8_t command) {
    buffer[0] = kStx;
    buffer[1] = address;
    buffer[2] = uint8_t(length & 0xFF);
    buffer[3] = uint8_t(length >> 8);
    buffer[4] = uint8_t(number & 0xFF);
    buffer[5] = uint8_t(number >> 8);
    buffer[6] = command;
    if (length > 8) std::memset(buffer + 7, 0, size_t(length - 8));
    buffer[length - 1] = kEtx;
}

uint16_t FrameLength(const uint8_t* buffer) { return Word(buffer + 2); }
uint16_t FrameNumber(const uint8_t* buffer) { return Word(buffer + 4); }

uint8_t FrameCrc8(const uint8_t* buffer, int capacity) {
    const uint16_t n = uint16_t(FrameLength(buffer) - 3);
    uint8_t x = 0xFF;
    for (int i = 1; i <= n && i < capacity; ++i) x ^= buffer[i];
    return uint8_t(~x);
}

Frame::Frame(int length, uint16_t number, uint8_t command, const QByteArray& payload)
    : length_(length), number_(number), command_(command), payload_(payload) {}

QByteArray Frame::Bytes(uint8_t linkAddress) const {
    if (!Valid()) return {};
    QByteArray bytes(length_, '\0');
    auto* f = reinterpret_cast<uint8_t*>(bytes.data());
    PrepareFrame(f, address_ >= 0 ? uint8_t(address_) : linkAddress, length_, number_, command_);
    std::memcpy(f + 7, payload_.constData(), size_t(qMin(int(payload_.size()), length_ - 9)));
    f[length_ - 2] = FrameCrc8(f, length_);
    return bytes;
}

Frame ControlFrame(uint8_t status) { return Frame(10, 1, kControlCommand, QByteArray(1, char(status))); }

bool Reply::LastFlag() const {
    return frame.size() >= 6 && (FrameNumber(reinterpret_cast<const uint8_t*>(frame.constData())) & LastFrameFlag);
}

bool Reply::EmptyTable() const {
    return state == FrameState::Whole && frame.size() >= 8 && uint8_t(frame[2]) == 10 && uint8_t(frame[6]) == kAnswerCommand && frame[7] == 0x10;
}

bool Reply::Refused() const {
    return state == FrameState::Whole && frame.size() >= 9 && frame.size() != 10 && uint8_t(frame[6]) == kAnswerCommand;
}

bool Reply::NothingToSend() const {
    return EmptyTable() ||
           (state == FrameState::Whole && frame.size() >= 8 && uint8_t(frame[2]) == 10 && uint8_t(frame[6]) == kAnswerCommand && frame[7] == 0x40);
}

namespace {

using Deadline = RegisterLink::Deadline;

// A frame's length is in its bytes 2 and 3.
constexpr int kLengthKnownAt = 4;

// A frame's own checks: STX, the length it announces is the length that came,
// the check byte and ETX.
bool Sound(const QByteArray& f) {
    const auto* rx = reinterpret_cast<const uint8_t*>(f.constData());
    const int k = int(f.size());
    return k >= 9 && rx[0] == kStx && FrameLength(rx) == k && FrameCrc8(rx, k) == rx[k - 2] && rx[k - 1] == kEtx;
}

// How long the frame whose header is in `rx` is: the length it announces, or
// `expected` bytes where the header is not a frame's.
int DueLength(const uint8_t* rx, int expected) {
    const int announced = FrameLength(rx);
    const bool framed = rx[0] == kStx && announced >= 9 && announced <= RegisterLink::kRxSize;
    return framed ? announced : qBound(9, expected, int(RegisterLink::kRxSize));
}

// The bytes up to the length word, then the rest by the due length it tells:
// what was begun is taken whole and nothing past its end, in one read. The
// length word's last byte is waited for by a poll, so the sleep through the
// rest is reckoned from the moment a byte came (a sleep's end would be no such
// moment): five wake-ups a frame (the first byte, a sleep, the length word,
// a sleep, the last byte) where a read for the header and another for the
// rest took six.
QByteArray TakeBytes(RegisterLink& link, int expected, Deadline deadline) {
    uint8_t rx[RegisterLink::kRxSize];
    const int k = LinkWire::ReadUntil(link, rx, kLengthKnownAt, deadline, [expected](const uint8_t* bytes, int got) {
        return got >= kLengthKnownAt ? DueLength(bytes, expected) : 0;
    });
    return QByteArray(reinterpret_cast<const char*>(rx), k);
}

bool Complete(const QByteArray& f, int expected) {
    return f.size() >= 7 && f.size() >= DueLength(reinterpret_cast<const uint8_t*>(f.constData()), expected);
}

// The lengths a reply may have beside the one asked for: the register's status
// frame (10) and error frame (11), and its control frames.
bool StatusLength(const QByteArray& f) {
    const uint8_t command = uint8_t(f[6]);
    return (command == kAnswerCommand && (f.size() == 10 || f.size() == 11)) ||
           (command == kControlCommand && f.size() == 10);
}

TakenFrame Judge(const QByteArray& bytes, int expected, int alternative) {
    TakenFrame t;
    t.bytes = bytes;
    if (!Complete(bytes, expected)) return t;
    const int k = int(bytes.size());
    const bool lengthOk = k == expected || (alternative > 0 && k == alternative) || StatusLength(bytes);
    t.state = Sound(bytes) && lengthOk ? FrameState::Whole : FrameState::Damaged;
    return t;
}

bool SendControl(RegisterLink& link, uint8_t status) { return LinkWire::Send(link, ControlFrame(status)); }

}  // namespace

TakenFrame TakeFrame(RegisterLink& link, int expected, int alternative) {
    const int longest = qMax(expected, alternative);
    return Judge(TakeBytes(link, longest, LinkWire::ReadDeadline(link, longest)), expected, alternative);
}

Reply ReadReply(RegisterLink& link, int length, bool announceEmpty, bool tell, bool answer, int alternative) {
    length = qBound(9, length, int(RegisterLink::kRxSize));
    Prompts& prompts = link.prompts();
    auto say = [&](const QString& text) {
        if (tell) prompts.Message(text);
    };
    const TakenFrame taken = TakeFrame(link, length, alternative);
    Reply reply;
    reply.frame = taken.bytes;
    reply.state = taken.state;
    auto result = [&](int r) {
        reply.result = r;
        return reply;
    };
    const auto* rx = reinterpret_cast<const uint8_t*>(taken.bytes.constData());
    const int k = int(taken.bytes.size());
    if (taken.state == FrameState::Short) {
        // A lost port has told the user already.
        if (!link.Lost()) say(QStringLiteral("Brak komunikacji.\n") + SilenceAdvice(link));
        return result(ReplyStop);
    }
    if (taken.state == FrameState::Damaged) {
        // Never believed, not even as "nothing to send". One fault, one message.
        const uint8_t computed = k >= 9 ? FrameCrc8(rx, k) : 0;
        say(QStringLiteral("Błąd CRC!\nCRC kasy: ") + QString::number(k >= 2 ? rx[k - 2] : 0) +
            QStringLiteral(" CRC PC: ") + QString::number(computed));
        return result(ReplyBadCrc);
    }
    if (rx[6] == kAnswerCommand && k == 10 && rx[7] == 0x10) {
        if (announceEmpty) say(QStringLiteral("Pusta baza."));
        return result(ReplyStop);
    }
    if (rx[6] == kAnswerCommand && k == 10 && rx[7] == 0x40) {
        if (announceEmpty) say(QStringLiteral("Zerowa wartość sprzedaży."));
        return result(ReplyStop);
    }
    if (rx[6] == kAnswerCommand && (k == 11 || (k != 10 && (k == length || k == alternative)))) {
        reply.errorCode = rx[8];
        if (tell) ShowRegisterError(prompts, rx[8]);
        return result(ReplyStop);
    }
    if (k != length && k != alternative) {
        // A status or control frame that answers nothing asked for.
        say(QStringLiteral("Brak komunikacji.\n") + SilenceAdvice(link));
        return result(ReplyStop);
    }
    if (FrameNumber(rx) & LastFrameFlag) {
        if (answer) SendControl(link, ControlComplete);
        return result(ReplyLast);
    }
    if (link.CancelRequested()) {
        if (answer) SendControl(link, ControlCancelled);
        return result(ReplyLast);
    }
    if (answer) SendControl(link, ControlNext);
    return result(ReplyRecord);
}

namespace {

// The acknowledgement of a frame just sent: a status, control or error frame,
// checked whole. A sound frame of another length that comes first (a late data
// frame of an earlier command) is dropped, so it is never taken for this
// command's answer.
TakenFrame TakeAcknowledgement(RegisterLink& link, Deadline deadline) {
    for (;;) {
        const QByteArray bytes = TakeBytes(link, 10, deadline);
        if (bytes.size() > 11 && Sound(bytes)) continue;
        return Judge(bytes, 10, 0);
    }
}

bool IsAck(const QByteArray& f, uint8_t command, uint8_t status) {
    return f.size() == 10 && uint8_t(f[6]) == command && uint8_t(f[7]) == status;
}

// The common part of ReadAck and ReadAckWait; `wait` selects the differences.
int ReadAcknowledgement(RegisterLink& link, bool wait, int* errorCode) {
    const TakenFrame t = TakeAcknowledgement(link, LinkWire::ReadDeadline(link, 10));
    if (t.state == FrameState::Short) return AckNoReply;
    if (t.state == FrameState::Damaged) return AckDamaged;
    const QByteArray& f = t.bytes;
    if (IsAck(f, kAnswerCommand, 8)) return AckBusy;
    if (IsAck(f, kControlCommand, 0)) return AckAccepted;
    if (IsAck(f, kControlCommand, 3)) return AckAcceptedEnd;
    if (IsAck(f, kAnswerCommand, 2)) {
        // Once the paper is in, the register's own answer is the outcome (a
        // printed report must never be told as lost).
        switch (PaperOutPrompt(link)) {
            case 1: return AckPaperStopped;
            case 0: return AckAccepted;
            case 3: return AckAcceptedEnd;
            case 4: return AckDamaged;
            default: return AckNoReply;
        }
    }
    if (wait && IsAck(f, kAnswerCommand, 4)) return BusyWait(link) == 1 ? AckAcceptedEnd : AckNoReply;
    if (f.size() == 11 && uint8_t(f[6]) == kAnswerCommand) {
        // The whole error frame is read either way: its last byte left behind
        // would shift the next exchange's answer.
        if (errorCode) *errorCode = uint8_t(f[8]);
        if (wait) ShowRegisterError(link.prompts(), uint8_t(f[8]));
        return AckRegisterError;
    }
    if (IsAck(f, kControlCommand, 1)) return AckRejectedFrame;
    if (IsAck(f, kControlCommand, 2)) return AckRejectedOrder;
    return AckNoReply;
}

}  // namespace

int ReadAck(RegisterLink& link, int* errorCode) { return ReadAcknowledgement(link, false, errorCode); }

int ReadAckWait(RegisterLink& link, int* errorCode) { return ReadAcknowledgement(link, true, errorCode); }

int PaperOutPrompt(RegisterLink& link) {
    const PromptAnswer a = link.prompts().Ask(QStringLiteral("Brak papieru! Kontynuować?"),
                                              PromptButtons::YesNo, PromptIcon::Warning,
                                              QStringLiteral("UWAGA!"));
    if (a != PromptAnswer::Yes) {
        SendUserAbort(link);
        return 1;
    }
    // The register may print the whole report before it answers: its answer is
    // awaited that long, in slices, so the window stays alive meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(link.clock().TimeoutMs(kPrintWaitMs));
    while (!LinkWire::WaitForInput(link, std::min(end, std::chrono::steady_clock::now() + std::chrono::milliseconds(250)))) {
        link.Pump();
        // Given up on (Anuluj, a lost port, the time): the outcome stays unknown.
        if (link.Lost() || link.CancelRequested() || std::chrono::steady_clock::now() >= end) return 2;
    }
    const TakenFrame t = TakeAcknowledgement(link, LinkWire::ReadDeadline(link, 10));
    if (t.state == FrameState::Damaged) return 4;
    if (IsAck(t.bytes, kControlCommand, 0)) return 0;
    if (IsAck(t.bytes, kControlCommand, 3)) return 3;
    return 2;
}

int BusyWait(RegisterLink& link) {
    int misses = 0;
    for (;;) {
        link.clock().Sleep(200);
        const TakenFrame t = TakeAcknowledgement(link, LinkWire::ReadDeadline(link, 10));
        if (t.state == FrameState::Short) {
            if (++misses >= 2) return 0;
            continue;
        }
        // A damaged frame is no acceptance: the wait goes on.
        if (t.state == FrameState::Whole && (IsAck(t.bytes, kControlCommand, 0) || IsAck(t.bytes, kControlCommand, 3)))
            return 1;
    }
}

void SendUserAbort(RegisterLink& link) {
    SendControl(link, ControlCancelled);
    link.prompts().Message(QStringLiteral("Komunikacja przerwana przez użytkownika."));
}
