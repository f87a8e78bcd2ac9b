/*
 * Sends frames to the register and turns what comes back into values: Transact sends one frame and
 * classifies its acknowledgement, Request reads a single reply frame, and ReadSeries reads record
 * frames until the series ends. AnswerText and AnswerMessage put those kinds into words for the
 * transfer log and for the user. Every path works through the same RegisterLink, which supplies
 * the port, clock, prompts, the lost-port flag and the optional transfer log. Each exchange drains
 * waiting input before it sends, so that leftover bytes are never read as its answer, and each one
 * is logged afterwards.
 */
#include "link/exchange.h"

#include "common/clock.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "link/commands.h"
#include "link/portpath.h"
#include "link/registererrors.h"
#include "link/registerlink.h"
#include "link/wire.h"

namespace {

// Any ack not matched here, such as AckNoReply or the -1 of an unread answer, becomes PortLost if
// the link has gone, otherwise NoAnswer.
AnswerKind KindOf(int ack, bool lost) {
    switch (ack) {
        case AckAccepted: return AnswerKind::Accepted;
        case AckAcceptedEnd: return AnswerKind::AcceptedLast;
        case AckRegisterError: return AnswerKind::Refused;
        case AckRejectedFrame:
        case AckRejectedOrder: return AnswerKind::Rejected;
        case AckBusy: return AnswerKind::Busy;
        case AckPaperStopped: return AnswerKind::Stopped;
        case AckDamaged: return AnswerKind::Damaged;
        default: break;
    }
    return lost ? AnswerKind::PortLost : AnswerKind::NoAnswer;
}

// Declared ahead of its definition so that Transact, defined above it, can call it.
Answer Exchanged(RegisterLink& link, const Frame& frame, const Exchange& how);

}  // namespace

// Returns an empty string for a value outside the enumeration.
QString AnswerText(AnswerKind kind) {
    switch (kind) {
        case AnswerKind::Nothing: return QStringLiteral("nic do wysłania");
        case AnswerKind::NotSent: return QStringLiteral("nie wysłano");
        case AnswerKind::Sent: return QStringLiteral("wysłano");
        case AnswerKind::Accepted: return QStringLiteral("przyjęty");
        case AnswerKind::AcceptedLast: return QStringLiteral("przyjęty (koniec)");
        case AnswerKind::Refused: return QStringLiteral("odrzucony przez kasę");
        case AnswerKind::NoAnswer: return QStringLiteral("brak odpowiedzi");
        case AnswerKind::PortLost: return QStringLiteral("utrata połączenia");
        case AnswerKind::Rejected: return QStringLiteral("ramka odrzucona");
        case AnswerKind::Busy: return QStringLiteral("kasa zajęta");
        case AnswerKind::Stopped: return QStringLiteral("zatrzymano");
        case AnswerKind::Damaged: return QStringLiteral("odpowiedź uszkodzona");
        case AnswerKind::Unconfirmed: return QStringLiteral("wynik nieznany (brak potwierdzenia)");
        case AnswerKind::Empty: return QStringLiteral("kasa nie ma nic do wysłania");
    }
    return QString();
}

namespace {
// What came instead of the acknowledgement of a command that may have been done.
QString UnconfirmedReason(int ack) {
    switch (ack) {
        case AckDamaged: return QStringLiteral("Odpowiedź kasy nadeszła uszkodzona (błędna suma kontrolna).");
        case AckBusy: return QStringLiteral("Kasa odpowiedziała, że jest zajęta.");
        default: return QStringLiteral("Brak komunikacji");
    }
}
}  // namespace

// Unconfirmed example: ack AckBusy with an empty check gives the busy sentence, then the
// unknown-outcome line ending "sprawdź to w kasie, zanim je powtórzysz." The kinds grouped at the
// end of the switch return an empty string.
QString AnswerMessage(AnswerKind kind, int errorCode, const RegisterLink& link, const QString& check, int ack) {
    const QString line = QStringLiteral("\nSprawdź kabel i prędkość transmisji (Komunikacja → Parametry transmisji), "
                                        "potem powtórz.");
    switch (kind) {
        case AnswerKind::Refused: return RegisterErrorMessage(errorCode) + RefusalAdvice(errorCode);
        case AnswerKind::NoAnswer: return QStringLiteral("Brak komunikacji\n") + SilenceAdvice(link);
        case AnswerKind::Rejected: return QStringLiteral("Wystąpił błąd transmisji.") + line;
        case AnswerKind::Busy:
            return QStringLiteral("Kasa jest zajęta. Zapis nie został przyjęty.\nZaczekaj, aż kasa skończy drukowanie "
                                  "lub inną operację, i powtórz.");
        case AnswerKind::Damaged:
            return QStringLiteral("Odpowiedź kasy nadeszła uszkodzona (błędna suma kontrolna) i nie została przyjęta.") +
                   line;
        case AnswerKind::Unconfirmed:
            return UnconfirmedReason(ack) + QStringLiteral("\nNie wiadomo, czy kasa wykonała polecenie - ") +
                   (check.isEmpty() ? QStringLiteral("sprawdź to w kasie") : check) +
                   QStringLiteral(", zanim je powtórzysz.");
        case AnswerKind::Empty:
        case AnswerKind::Accepted:
        case AnswerKind::AcceptedLast:
        case AnswerKind::Sent:
        case AnswerKind::Nothing:
        case AnswerKind::NotSent:  // the link has said why
        case AnswerKind::PortLost:
        case AnswerKind::Stopped:  // the user stopped it at the paper question
            break;
    }
    return QString();
}

// An address below zero falls back to the link's own address, and the error text is looked up only
// for a nonzero code.
void LogExchange(RegisterLink& link, int command, int record, const QString& result, int errorCode, int address,
                 bool read) {
    TransferLog* log = link.Log();
    if (!log) return;
    LogEntry e;
    e.time = link.clock().Now();
    // A probe's exchange names the port and address it tried.
    e.port = link.PortLabel();
    e.address = address >= 0 ? address : link.Address();
    e.command = command;
    e.record = record;
    e.result = result;
    e.errorCode = errorCode;
    e.read = read;
    if (errorCode) e.error = RegisterErrorText(errorCode);
    log->Add(std::move(e));
}

// An invalid frame yields Nothing and leaves no log entry, so empty slots never appear in the log;
// the address logged is the frame's own, or the link's when the frame names none.
Answer Transact(RegisterLink& link, const Frame& frame, const Exchange& how, int record) {
    const Answer answer = Exchanged(link, frame, how);
    if (answer.kind != AnswerKind::Nothing)
        LogExchange(link, frame.Command(), record, AnswerText(answer.kind), answer.errorCode,
                    frame.AddressOver(link.Address()));
    return answer;
}

namespace {

// A default Answer means kind Nothing and ack -1; nothing touches the port for an invalid frame.
Answer Exchanged(RegisterLink& link, const Frame& frame, const Exchange& how) {
    Answer answer;
    if (!frame.Valid()) return answer;
    // Every exchange starts from a clean line: a byte left over from an earlier
    // answer must never shift this one's.
    LinkWire::DrainWaiting(link);
    if (how.drain) LinkWire::FlushPort(link);
    if (!LinkWire::Send(link, frame)) {
        // Nothing to wait for: the link has told the user why.
        answer.kind = AnswerKind::NotSent;
        answer.ack = AckNoReply;
        return answer;
    }
    answer.kind = AnswerKind::Sent;
    // With read off, the answer stays Sent with ack -1, and nothing is classified.
    if (!how.read) return answer;
    if (how.pauseBefore > 0) link.clock().Sleep(how.pauseBefore);
    int code = 0;
    answer.ack = how.style == AckStyle::Wait ? ReadAckWait(link, &code) : ReadAck(link, &code);
    // Only one extra read follows the pause, and its result replaces the first. A second busy
    // therefore ends as Busy (or Unconfirmed), while busySeen stays set.
    if (answer.ack == AckBusy && how.busyPause >= 0) {
        answer.busySeen = true;
        if (how.onBusy) how.onBusy(true);
        link.clock().Sleep(how.busyPause);
        if (how.onBusy) how.onBusy(false);
        answer.ack = ReadAck(link, &code);
    }
    answer.kind = KindOf(answer.ack, link.Lost());
    // Example: a clock frame sent with effect set gets no reply, so AckNoReply becomes NoAnswer
    // and then Unconfirmed. Refused and Rejected are kept, because a definite answer came.
    if (how.effect && (answer.kind == AnswerKind::NoAnswer || answer.kind == AnswerKind::Damaged ||
                       answer.kind == AnswerKind::Busy || answer.kind == AnswerKind::PortLost))
        answer.kind = AnswerKind::Unconfirmed;
    // The code is filled in only when an error frame was read, so it is copied only for a refusal.
    if (answer.kind == AnswerKind::Refused) answer.errorCode = code;
    // The waiting reader shows a refusal itself (unless the second read after
    // a busy answer was the one refused).
    answer.told = answer.kind == AnswerKind::Refused && how.style == AckStyle::Wait && !answer.busySeen;
    return answer;
}

}  // namespace

// An empty optional sends, logs and reads nothing, and comes back as kind Nothing.
Answer Transact(RegisterLink& link, const std::optional<Frame>& frame, const Exchange& how, int record) {
    return frame ? Transact(link, *frame, how, record) : Answer{};
}

namespace {

// Refused is tested before NothingToSend. Refused excludes 10-byte frames, so the 10-byte "empty"
// status frames fall through to Empty.
AnswerKind ReplyKind(const Reply& reply, bool lost) {
    switch (reply.result) {
        case ReplyRecord:
        case ReplyLast: return AnswerKind::Accepted;
        case ReplyBadCrc: return AnswerKind::Damaged;
        default: break;
    }
    if (reply.Refused()) return AnswerKind::Refused;
    if (reply.NothingToSend()) return AnswerKind::Empty;
    return lost ? AnswerKind::PortLost : AnswerKind::NoAnswer;
}

}  // namespace

// Unlike Transact, this always flushes only waiting bytes, and it logs every outcome, NotSent
// included, marked as a read.
RequestReply Request(RegisterLink& link, const Frame& request, int replyLength, const RequestHow& how) {
    RequestReply out;
    LinkWire::DrainWaiting(link);
    if (!LinkWire::Send(link, request)) {
        out.kind = AnswerKind::NotSent;
    } else {
        out.reply = ReadReply(link, replyLength, how.announceEmpty, how.tell, how.answer, how.alternative);
        out.kind = ReplyKind(out.reply, link.Lost());
        // ReadReply does not answer a damaged frame itself, so the rejection is sent here, and
        // only when the caller wants replies answered.
        if (out.kind == AnswerKind::Damaged && how.answer) LinkWire::Send(link, ControlFrame(ControlRejected));
        if (out.kind == AnswerKind::Refused) out.errorCode = out.reply.errorCode;
    }
    LogExchange(link, request.Command(), -1, AnswerText(out.kind), out.errorCode, request.AddressOver(link.Address()),
                true);
    return out;
}

// The request reads 10 bytes with no alternative length, no control answer, no empty announcement
// and nothing shown, so a probe stays silent. It returns true only for a whole 10-byte frame whose
// command byte is the answer command.
bool QueryRegister(RegisterLink& link, uint8_t address, uint16_t number) {
    const RequestReply r = Request(link, QueryFrame(address, number), 10, RequestHow{0, false, false, false});
    return r.reply.state == FrameState::Whole && r.reply.frame.size() == 10 &&
           uint8_t(r.reply.frame[6]) == kAnswerCommand;
}

SeriesEnd ReadSeries(RegisterLink& link, const SeriesRequest& request,
                     const std::function<void(const QByteArray& payload)>& onRecord) {
    SeriesEnd end;
    // Flushed before sending, which also waits a moment for bytes still arriving.
    LinkWire::FlushPort(link);
    const Frame frame = request.request ? *request.request : RequestFrame(request.frameNumber, request.command, 0);
    auto note = [&](const QString& result) {
        // Logs end.records and end.errorCode as they stand when called, so the count is the number
        // of records delivered so far.
        LogExchange(link, frame.Command(), end.records, result, end.errorCode, -1, true);
    };
    // The series ends with sent false and kind NotSent, and onRecord is never called.
    if (!LinkWire::Send(link, frame)) {
        note(AnswerText(AnswerKind::NotSent));
        return end;
    }
    end.sent = true;
    if (request.pauseBefore > 0) link.clock().Sleep(request.pauseBefore);
    for (;;) {
        const Reply reply = ReadReply(link, request.replyLength, request.announceEmpty, request.tell);
        end.last = reply.result;
        end.reply = reply;
        // A ReplyLast frame carries a record too, whether it is the register's last frame or one
        // answered with a cancel, so it is delivered and counted.
        if (reply.result == ReplyRecord || reply.result == ReplyLast) {
            onRecord(reply.Payload());
            ++end.records;
        }
        // A damaged frame is neither delivered nor counted here; the loop reads on for the next
        // one.
        if (reply.result == ReplyBadCrc && request.onDamaged) {
            // Unanswered, the register would wait and the rest be lost: it is
            // told to go on, and the caller keeps the frame's place.
            request.onDamaged();
            LinkWire::Send(link, ControlFrame(ControlNext));
            continue;
        }
        if (reply.result == ReplyBadCrc && request.answerDamaged) LinkWire::Send(link, ControlFrame(ControlRejected));
        // Any result other than ReplyRecord ends the series.
        if (reply.result != ReplyRecord) {
            // A cancel also ends on ReplyLast; only the register's own last frame
            // (or its "nothing to send") means the whole table came.
            end.complete = (reply.result == ReplyLast && reply.LastFlag()) ||
                           (reply.result == ReplyStop && reply.NothingToSend());
            if (reply.Refused()) end.errorCode = reply.errorCode;
            const AnswerKind kind = ReplyKind(reply, link.Lost());
            // Example: after three frames, the third answered with a cancel, the result is
            // ReplyLast without the last-frame flag. Complete is false and Accepted becomes
            // Stopped, logged as "odczyt przerwany, rekordów: 3 (zatrzymano)".
            end.kind = end.complete ? kind : kind == AnswerKind::Accepted ? AnswerKind::Stopped : kind;
            QString text = (end.complete ? QStringLiteral("odczytano, rekordów: ") : QStringLiteral("odczyt przerwany, rekordów: ")) +
                           QString::number(end.records);
            if (!end.complete) text += QStringLiteral(" (") + AnswerText(end.kind) + QLatin1Char(')');
            note(text);
            return end;
        }
    }
}

void DrainLine(RegisterLink& link) { LinkWire::FlushPort(link); }

int ReadStream(RegisterLink& link, uint8_t* dst, int n, RegisterLink::Deadline deadline) {
    return LinkWire::ReadUntil(link, dst, n, deadline);
}

// Returns true when SendBytes returns 0 for the single byte.
bool SendStreamByte(RegisterLink& link, uint8_t byte) { return LinkWire::SendBytes(link, &byte, 1, 1) == 0; }

QByteArray TakeWaitingBytes(RegisterLink& link, int n) { return LinkWire::TakeWaiting(link, n); }

// A record number outside the table's area gives an empty array, which RecordFrame turns into no
// frame, and TransactRecord then into kind Nothing.
QByteArray StoredRecord(WorkImage& image, RegisterTable table, int n) {
    const layout::Table& area = Describe(table).area;
    if (!area.Holds(n)) return {};
    return image.ReadBytesAt(area.Offset(n), area.recordSize);
}

// The record is read from the image at call time and its number is passed on for the log entry.
Answer TransactRecord(RegisterLink& link, WorkImage& image, RegisterTable table, uint16_t frameNumber, int record,
                      uint8_t confirm, const Exchange& how) {
    return Transact(link, RecordFrame(table, frameNumber, record, StoredRecord(image, table, record), confirm), how,
                    record);
}

// The fallback is never cleared, so once a busy answer or a missing acknowledgement is seen,
// Fast() stays false for the rest of the run. An ack of -1, from a write that read nothing, does
// not trigger it.
void WritePacing::Saw(const Answer& answer) {
    if (answer.busySeen || answer.ack == AckNoReply || answer.ack == AckBusy) fellBack_ = true;
}
