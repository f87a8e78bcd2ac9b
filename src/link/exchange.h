#pragma once
// The one exchange with the register: send a frame and read its answer as a
// value. Every sender goes through here, so every write can say its outcome.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "link/registerlink.h"

#include "image/smalltables.h"
#include "link/frames.h"

class RegisterLink;
class WorkImage;

// How the answer is read.
enum class AckStyle {
    Plain,  // a paper-out question is asked; busy is an answer of its own
    Wait,   // also waits out "busy printing", and shows a register error itself
};

struct Exchange {
    bool drain = false;     // stale input is drained before the frame goes out
    bool read = true;       // false: the frame is sent and nothing is read
    AckStyle style = AckStyle::Plain;
    int pauseBefore = 0;    // ms before the first read
    int busyPause = -1;     // ms before reading again after a busy answer; < 0: busy is the answer
    // Told true when the busy pause starts and false when it ends (a window's
    // "busy" label).
    std::function<void(bool)> onBusy;
    // The register may carry the command out though its acknowledgement never
    // arrives (a report, the clock, clearing the sales): silence, a damaged or
    // a busy answer is then an unknown outcome, never "not done".
    bool effect = false;
};

enum class AnswerKind {
    Nothing,        // no frame to send (an empty slot): nothing went out
    NotSent,        // the frame could not be written, the port lost with it (the user was told)
    Sent,           // sent, and nothing was read
    Accepted,
    AcceptedLast,   // accepted, end of run
    Refused,        // the register's error code in errorCode
    NoAnswer,
    PortLost,       // the port went away while the answer was awaited (the user was told)
    Rejected,       // the frame was rejected, or came out of order
    Busy,           // busy, and not read again
    Stopped,        // paper out, and the user stopped
    Damaged,        // an answer came whole but failed its check: not believed
    Unconfirmed,    // a command with an effect, sent, and no sound answer: it may have been carried out
    Empty,          // a request the register answered "nothing to send" (an empty table, no sales)
};

struct Answer {
    AnswerKind kind = AnswerKind::Nothing;
    int ack = -1;          // the AckResult of the last read; -1 when nothing was read
    int errorCode = 0;
    bool busySeen = false;  // a busy answer came first
    bool told = false;      // the reader has already shown the register's refusal

    bool Accepted() const { return kind == AnswerKind::Accepted || kind == AnswerKind::AcceptedLast; }
    bool Sent() const { return kind != AnswerKind::Nothing && kind != AnswerKind::NotSent; }
};

// `record` names the record the frame carries in the transfer log.
Answer Transact(RegisterLink& link, const Frame& frame, const Exchange& how = {}, int record = -1);
Answer Transact(RegisterLink& link, const std::optional<Frame>& frame, const Exchange& how = {}, int record = -1);

// The answer as the transfer log words it.
QString AnswerText(AnswerKind kind);
// The answer as the user is told it when it is not an acceptance (windows and
// the command line alike): the register's error text, "Brak komunikacji", or
// what an unknown outcome means; `check` says what to look at on the register
// before repeating an unconfirmed command. Empty when there is nothing to add
// (accepted, nothing sent, the port lost: the link has told that).
// `ack`: the AckResult that left an unconfirmed command unconfirmed.
// Each but an acceptance says on a line of its own what to do: for a refusal
// of a common code, what the register wants; for silence, what to check, with
// the port and address in use (`link`).
QString AnswerMessage(AnswerKind kind, int errorCode, const RegisterLink& link, const QString& check = QString(),
                      int ack = -1);
inline QString AnswerMessage(const Answer& answer, const RegisterLink& link, const QString& check = QString()) {
    return AnswerMessage(answer.kind, answer.errorCode, link, check, answer.ack);
}
// Notes an exchange in the link's transfer log (when it has one).
// `address`: the frame's own, when it names one (a probe's query).
// `read`: a request answered with data (a table, the sales), not a write.
void LogExchange(RegisterLink& link, int command, int record, const QString& result, int errorCode = 0,
                 int address = -1, bool read = false);

// How a one-frame reply is read.
struct RequestHow {
    int alternative = 0;        // a second length the reply may have (the short information record)
    bool answer = true;         // the reply is answered with a control frame
    bool announceEmpty = true;  // "Pusta baza." when the register has nothing
    bool tell = true;           // false: nothing shown, the caller tells the outcome
};
// A one-frame reply: what it was, and the frame when it was data.
struct RequestReply {
    AnswerKind kind = AnswerKind::NoAnswer;  // Accepted (data), Empty, Refused, NoAnswer, Damaged, PortLost, NotSent
    Reply reply;
    int errorCode = 0;
    bool Data() const { return kind == AnswerKind::Accepted; }
    QByteArray Payload() const { return reply.Payload(); }
    int Length() const { return int(reply.frame.size()); }
};
// Sends a request and reads its one reply of replyLength bytes (or
// how.alternative), checked whole; noted in the transfer log.
RequestReply Request(RegisterLink& link, const Frame& request, int replyLength, const RequestHow& how = {});

// The connection query to the register at `address`: true when it answered
// with a sound 'A' frame. Noted in the transfer log like every exchange.
bool QueryRegister(RegisterLink& link, uint8_t address, uint16_t number);

// How the register is asked for a series of records.
struct SeriesRequest {
    uint8_t command;
    int replyLength;             // each record's frame; the record is its payload
    uint16_t frameNumber = 1;    // of the request
    bool answerDamaged = true;   // a damaged frame is answered "rejected" before the read ends
    bool announceEmpty = true;   // "Pusta baza." (or "Zerowa wartość sprzedaży.") when there are no records
    bool tell = true;            // false: nothing shown, the caller tells the outcome
    // A damaged frame is answered "next" and the series goes on (the cache
    // dump keeps the packet's place); onDamaged hears of it.
    std::function<void()> onDamaged = {};
    int pauseBefore = 0;         // ms between the request and the first read
    std::optional<Frame> request = {};  // the request frame, when it is not a plain table request
};
// How a series ended.
struct SeriesEnd {
    bool sent = false;       // the request went out
    int last = ReplyStop;    // the last ReadReply result
    bool complete = false;   // the register's own last frame, or its "nothing to send"
    // Accepted (the whole series), Empty, or why it ended early: Stopped (a
    // cancel), Refused, Damaged, NoAnswer, PortLost, NotSent.
    AnswerKind kind = AnswerKind::NotSent;
    int records = 0;
    int errorCode = 0;       // when the register refused with an error frame
    Reply reply;             // the last frame read
};
// Sends the request and reads its records until the last one, a failure or a
// cancel; each record's payload (replyLength - 9 bytes) goes to onRecord.
// Every frame is checked; the series is noted in the transfer log.
SeriesEnd ReadSeries(RegisterLink& link, const SeriesRequest& request,
                     const std::function<void(const QByteArray& payload)>& onRecord);

// A run's start: the line is drained of anything still arriving, waiting a
// moment for bytes under way (every exchange also drains what has arrived).
void DrainLine(RegisterLink& link);

// The electronic copy's raw text stream (it is not framed): the bytes that
// come by the deadline, and the readiness byte sent back.
int ReadStream(RegisterLink& link, uint8_t* dst, int n, RegisterLink::Deadline deadline);
bool SendStreamByte(RegisterLink& link, uint8_t byte);
// The buffer view's look at the port: up to n bytes already waiting, never
// waiting for more.
QByteArray TakeWaitingBytes(RegisterLink& link, int n);

// A record of the image in its table's frame; Nothing for an empty slot.
Answer TransactRecord(RegisterLink& link, WorkImage& image, RegisterTable table, uint16_t frameNumber, int record,
                      uint8_t confirm, const Exchange& how = {});

// The bytes of record n of a numbered table as the image keeps them.
QByteArray StoredRecord(WorkImage& image, RegisterTable table, int n);

// How a run paces its record writes: with the fixed waits of the register's own
// software, or (fast) reading each acknowledgement as soon as it comes and
// sending the next record at once. A fast run that meets a busy answer or a
// missing acknowledgement goes on with the fixed waits, so a slow register is
// never pushed. The waits after a busy answer are kept either way.
class WritePacing {
public:
    explicit WritePacing(bool fast = false) : fast_(fast) {}
    bool Fast() const { return fast_ && !fellBack_; }
    // A fixed wait of the default policy; none while fast.
    int Fixed(int ms) const { return Fast() ? 0 : ms; }
    void Saw(const Answer& answer);
    bool FellBack() const { return fellBack_; }

private:
    bool fast_;
    bool fellBack_ = false;
};
