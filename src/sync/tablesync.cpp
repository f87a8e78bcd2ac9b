/*
 * Runs the record-by-record synchronization of the register tables. RegisterTableMirror keeps the
 * register's table as one zero-filled byte array, with slot n at (n - 1) * size; a slot counts as
 * present when its number field reads nonzero. SyncMemberOf builds one SyncMember per table from
 * its rules and a SyncRecords object, which maps register records to PC records. Reads clear the
 * mirror and refill it. Writes and deletes send one frame per ticked number and set frame numbers,
 * the last-frame flag and busy pauses from the rules. Copies write mirror records into the image
 * through PcFromRegister.
 */
#include "sync/tablesync.h"

#include "common/appstate.h"
#include "common/clock.h"
#include "common/prompts.h"
#include "common/text.h"
#include "image/fields.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/registererrors.h"
#include "link/registerlink.h"
#include "sync/goodsmirror.h"
#include "sync/quickkeysync.h"

namespace {
int ByteNumber(const char* record) { return uint8_t(record[0]); }
int WordNumber(const char* record) { return Word(record); }
// Any width other than 2 falls back to the one-byte number in record[0].
RegisterTableMirror::NumberOf NumberByWidth(int numberWidth) { return numberWidth == 2 ? WordNumber : ByteNumber; }
}  // namespace

RegisterTableMirror::RegisterTableMirror(int count, int recordSize, int numberWidth)
    : RegisterTableMirror(count, recordSize, NumberByWidth(numberWidth)) {}

// The zero fill makes every slot absent until Store or a later read fills it.
RegisterTableMirror::RegisterTableMirror(int count, int recordSize, NumberOf numberOf)
    : slots_(count), size_(recordSize), numberOf_(numberOf), data_(count * recordSize, '\0') {}

void RegisterTableMirror::Clear() { data_.fill('\0'); }

int RegisterTableMirror::Number(const char* record) const { return numberOf_(record); }

// A record longer than one slot is cut to size_; a number of 0 or above slots_ is refused. A
// second record with the same number overwrites the first.
bool RegisterTableMirror::Store(const QByteArray& record) {
    if (record.size() < size_) return false;
    const int n = Number(record.constData());
    if (n < 1 || n > slots_) return false;
    data_.replace((n - 1) * size_, size_, record.left(size_));
    return true;
}

// A slot cleared by Clear or Zero reads number 0, so it is absent.
bool RegisterTableMirror::Present(int n) const {
    return n >= 1 && n <= slots_ && Number(data_.constData() + (n - 1) * size_) != 0;
}

QByteArray RegisterTableMirror::Record(int n) const {
    if (n < 1 || n > slots_) return QByteArray(size_, '\0');
    return data_.mid((n - 1) * size_, size_);
}

void RegisterTableMirror::Zero(int n) {
    if (n >= 1 && n <= slots_) data_.replace((n - 1) * size_, size_, QByteArray(size_, '\0'));
}

QList<int> RegisterTableMirror::Occupied() const {
    QList<int> out;
    for (int n = 1; n <= slots_; ++n)
        if (Present(n)) out.append(n);
    return out;
}

NumberedRecords::NumberedRecords(const TableDescription& table, int nameOffset, QList<CopyPiece> copy)
    : table_(table), nameOffset_(nameOffset), copy_(std::move(copy)) {}

QList<int> NumberedRecords::PcNumbers(WorkImage& image) const {
    QList<int> out;
    for (int n = 1; n <= table_.maxNumber; ++n)
        if (table_.Occupied(image, n)) out << n;
    return out;
}

QByteArray NumberedRecords::PcRecord(WorkImage& image, int n) const { return StoredRecord(image, table_.id, n); }

// Nothing is written unless n names a slot of the area and pc is exactly one area record long.
bool NumberedRecords::StorePc(WorkImage& image, int n, const QByteArray& pc) const {
    const layout::Table& area = table_.area;
    return area.Holds(n) && pc.size() == area.recordSize && image.WriteBytesAt(area.Offset(n), pc);
}

// Bytes not named by a piece stay zero, and a piece reaching past the register record's end is
// padded with zeros. For example the cashiers' piece {26, 224, 7} fills PC bytes 26 to 32 from
// register bytes 224 to 230.
QByteArray NumberedRecords::PcFromRegister(const QByteArray& reg) const {
    QByteArray pc(table_.area.recordSize, '\0');
    for (const CopyPiece& p : copy_) pc.replace(p.pc, p.length, reg.mid(p.reg, p.length).leftJustified(p.length, '\0'));
    return pc;
}

RegisterTableMirror::NumberOf NumberedRecords::NumberOf() const { return NumberByWidth(table_.wideNumber ? 2 : 1); }

QString NumberedRecords::Name(WorkImage& image, int n) const {
    const QByteArray record = PcRecord(image, n);
    if (record.size() < nameOffset_ + table_.nameWidth) return QString();
    return FromCp1250Field(record.constData() + nameOffset_, table_.nameWidth);
}

namespace {

// A small table's member: what its window does differently, as the register's
// own software answers it.
struct SmallMember {
    const TableDescription& table;
    int mirrorSlots;
    ListRebuild rebuild;
    WriteNumbering numbering;
    int busyLong, busyShort;  // after a write; the long one when the frame number's low byte is 1
    RunEnd end;
    int endPause;
    QString noun;
    // When set, copying and the overwrite check skip numbers the mirror lacks instead of copying
    // an all-zero record.
    bool copyNeedsPresent;
    QList<CopyPiece> copy;
    bool deleteWaits;         // the first delete answer read with ReadAckWait
    DeleteRefusal deleteRefusal;

    // Small tables all place the name right after a one-byte number (offset 1), wait 0 ms before
    // acknowledgements, and neither stop on an end-of-run answer nor send a last frame on cancel
    // when writing. Deletes pause 800 ms after busy and stop on an end-of-run answer only when a
    // refusal also stops.
    SyncMember Member() const {
        return SyncMember{&table,
                          mirrorSlots,
                          1,
                          rebuild,
                          WriteRules{table.id, numbering, 0, busyLong, busyShort, false, false},
                          DeleteRules{table.id, 1, table.nameWidth, deleteWaits, 800,
                                      deleteRefusal == DeleteRefusal::Stop, deleteRefusal, false},
                          end,
                          endPause,
                          noun,
                          copyNeedsPresent,
                          std::make_shared<NumberedRecords>(table, 1, copy)};
    }
};

}  // namespace

// Each static is built on the first call and reused afterwards. The goods and quick keys come from
// their own builders, and VAT or the report set reach Q_UNREACHABLE, so callers must never ask for
// them.
const SyncMember& SyncMemberOf(RegisterTable table) {
    static const SyncMember cashiers =
        SmallMember{kCashierTable, 20, ListRebuild::Always, WriteNumbering::TickedRows, 2300, 1700,
                    RunEnd::MessagePauseRead, 400, QStringLiteral(" kasjerów."), true, {{0, 0, 26}, {26, 224, 7}},
                    false, DeleteRefusal::ShowAndGoOn}
            .Member();
    static const SyncMember discounts =
        SmallMember{kDiscountTable, 20, ListRebuild::UnlessBadCheckByte, WriteNumbering::TickedRows, 1000, 390,
                    RunEnd::MessagePauseRead, 400, QStringLiteral(" rabatów."), false, {{0, 0, 28}}, false,
                    DeleteRefusal::GoOnSilently}
            .Member();
    static const SyncMember payments =
        SmallMember{kPaymentFormTable, 10, ListRebuild::Always, WriteNumbering::PcRows, 1000, 390,
                    RunEnd::PauseMessageRead, 450, QStringLiteral(" form płatnosci."), false, {{0, 0, 22}, {22, 26, 1}},
                    false, DeleteRefusal::GoOnSilently}
            .Member();
    static const SyncMember currencies =
        SmallMember{kCurrencyTable, 10, ListRebuild::OnlyAfterLast, WriteNumbering::PcRows, 1000, 390,
                    RunEnd::MessagePauseRead, 430, QStringLiteral(" walut."), true, {{0, 0, 22}, {22, 26, 8}}, false,
                    DeleteRefusal::GoOnSilently}
            .Member();
    static const SyncMember groups =
        SmallMember{kGroupTable, 20, ListRebuild::Always, WriteNumbering::PcRows, 1000, 450,
                    RunEnd::PauseReadMessage, 430, QStringLiteral(" grup towarowych."), true, {{0, 0, 22}}, false,
                    DeleteRefusal::ShowAndGoOn}
            .Member();
    static const SyncMember packagings =
        SmallMember{kPackagingTable, 20, ListRebuild::Always, WriteNumbering::PcRows, 1000, 450,
                    RunEnd::PauseReadMessage, 1300, QStringLiteral(" opakowań."), true, {{0, 0, 47}, {47, 65, 1}},
                    true, DeleteRefusal::Stop}
            .Member();
    switch (table) {
        case RegisterTable::Cashiers: return cashiers;
        case RegisterTable::Discounts: return discounts;
        case RegisterTable::PaymentForms: return payments;
        case RegisterTable::Currencies: return currencies;
        case RegisterTable::Packagings: return packagings;
        case RegisterTable::Groups: return groups;
        case RegisterTable::Goods: return GoodsMember();
        case RegisterTable::QuickKeys: return QuickKeyMember();
        case RegisterTable::Vat:
        case RegisterTable::ReportSet: break;  // not synchronized record by record
    }
    Q_UNREACHABLE();
}

RegisterTableMirror MirrorFor(const SyncMember& m) {
    return RegisterTableMirror(m.mirrorSlots, m.RecordSize(), m.records->NumberOf());
}

QByteArray PcRecord(WorkImage& image, const SyncMember& m, int n) { return m.records->PcRecord(image, n); }

// UnlessBadCheckByte skips the rebuild only when the last reply failed its check; OnlyAfterLast
// rebuilds only when the register sent its last record.
bool ReadOutcome::RebuildList(const SyncMember& m) const {
    switch (m.rebuild) {
        case ListRebuild::Always: return true;
        case ListRebuild::UnlessBadCheckByte: return last != ReplyBadCrc;
        case ListRebuild::OnlyAfterLast: return last == ReplyLast;
    }
    return true;
}

ReadOutcome ReadRegisterTable(RegisterLink& link, const SyncMember& m, RegisterTableMirror& mirror,
                              const std::function<void(int)>& progress) {
    return ReadRegisterTable(link, m.Command(), m.ReplyLength(), mirror, progress);
}

// Clearing first means that after a cancelled or failed read the mirror holds only this run's
// records, and `complete` tells whether it is the whole table. Progress is called for skipped
// records too, with the stored count unchanged.
ReadOutcome ReadRegisterTable(RegisterLink& link, const SeriesRequest& request, RegisterTableMirror& mirror,
                              const std::function<void(int)>& progress) {
    ReadOutcome out;
    mirror.Clear();
    const SeriesEnd end = ReadSeries(link, request, [&](const QByteArray& record) {
        if (mirror.Store(record)) ++out.stored;
        else ++out.skipped;  // a number with no slot is never stored
        if (progress) progress(out.stored);
    });
    out.last = end.last;
    out.complete = end.complete;
    return out;
}

QString WriteOutcome::Message(const QString& noun) const {
    return (failed ? QStringLiteral("Wystąpił błąd transmisji. Zaprogramowano ") : QStringLiteral(" Zaprogramowano ")) +
           QString::number(programmed) + noun;
}

// Sends the ticked rows in order, one frame each. A member with a frame builder (the quick keys)
// goes through Transact; the others go through TransactRecord, which takes the record from the
// image.
WriteOutcome WriteRecords(RegisterLink& link, WorkImage& image, const WriteRules& rules, const QList<TickedRow>& ticked,
                          uint8_t confirm, bool fast, const WriteEvents& events) {
    WriteOutcome out;
    WritePacing pacing(fast);
    uint16_t frame = 1;
    for (const TickedRow& t : ticked) {
        // Without cancelSendsLast a cancel stops before the next frame; with it the next frame
        // goes out flagged as last so the register itself closes the run.
        if (link.CancelRequested() && !rules.cancelSendsLast) break;
        // With PcRows the frame number is the list row plus one whatever was ticked, e.g. row 4
        // sends frame 5.
        if (rules.numbering == WriteNumbering::PcRows) frame = uint16_t(t.row + 1);
        if (out.done + 1 == ticked.size() || link.CancelRequested()) frame |= LastFrameFlag;
        // Where the number rises per ticked row, the busy pause looks at the
        // number it has already risen to.
        const int tested = rules.numbering == WriteNumbering::TickedRows ? (frame & 0x7FFF) + 1 : frame;
        // The run's first frame drains the line of anything still arriving.
        const Exchange how{out.done == 0, true, rules.ackStyle, pacing.Fixed(rules.ackPause),
                           (tested & 0xFF) == 1 ? rules.busyLong : rules.busyShort, events.busy};
        const Answer a = rules.frame ? Transact(link, rules.frame(image, frame, t.number, confirm), how, t.number)
                                     : TransactRecord(link, image, rules.table, frame, t.number, confirm, how);
        ++out.done;
        // Only the low 15 bits are kept before counting up, so the number carries on from the bare
        // frame number.
        if (rules.numbering == WriteNumbering::TickedRows) frame = uint16_t((frame & 0x7FFF) + 1);
        pacing.Saw(a);
        if (a.Accepted()) ++out.accepted;
        if (a.Accepted()) ++out.programmed;
        if (a.ack == AckRegisterError) ++out.refused;
        if (events.answered) events.answered(t, a);
        // A plain accept waits pacing.Fixed(50) ms before the next frame, only when that is
        // nonzero.
        if (a.ack == AckAccepted && pacing.Fixed(50)) link.clock().Sleep(pacing.Fixed(50));
        // A register-error refusal is counted and the run goes on; any other unaccepted answer
        // marks the run failed and ends it before progress is reported for that record.
        if (!a.Accepted() && a.ack != AckRegisterError) {
            out.failed = true;
            break;
        }
        if (events.progress) events.progress(out);
        if (a.ack == AckAcceptedEnd && rules.endStops) break;
    }
    return out;
}


// Every frame number rises by one per record sent, whatever the numbering of the table's writes.
// The name sent along is cut from the mirror's record, so the mirror must still hold the record.
DeleteOutcome DeleteRecords(RegisterLink& link, const DeleteRules& rules, RegisterTableMirror& mirror,
                            const QList<int>& numbers, uint8_t confirm, const DeleteEvents& events) {
    DeleteOutcome out;
    uint16_t frame = 1;
    for (int n : numbers) {
        if (link.CancelRequested() && !rules.cancelSendsLast) break;
        if (out.done + 1 == numbers.size() || link.CancelRequested()) frame |= LastFrameFlag;
        const QByteArray name = mirror.Record(n).mid(rules.nameOffset, rules.nameWidth);
        // The busy pause is busyLong when the frame's low byte is 1 (frames 1, 257, 513) and a
        // fixed 250 ms otherwise.
        const Answer a = Transact(link, DeleteFrame(rules.table, frame, n, name, confirm),
                                  Exchange{out.done == 0, true, rules.firstWaits ? AckStyle::Wait : AckStyle::Plain, 0,
                                           (frame & 0xFF) == 1 ? rules.busyLong : 250, events.busy},
                                  n);
        const int r = a.ack;
        ++out.done;
        frame = uint16_t((frame & 0x7FFF) + 1);
        // Whatever the register took is gone from its list at once.
        if (r == AckAccepted || r == AckAcceptedEnd) {
            mirror.Zero(n);
            ++out.deleted;
        }
        if (events.progress) events.progress(out);
        if (r == AckAccepted) {
            link.clock().Sleep(50);
            continue;
        }
        if (r == AckAcceptedEnd) {
            if (rules.endStops) break;  // ends at once, without the pause
            continue;
        }
        // ShowAndGoOn and GoOnSilently carry on to the next number; Stop and ShowAndStop fall
        // through to the stop below, as does any answer that is neither an accept nor a refusal.
        if (r == AckRegisterError) {
            if (rules.refusal == DeleteRefusal::ShowAndGoOn || rules.refusal == DeleteRefusal::ShowAndStop)
                ShowRegisterError(link.prompts(), a.errorCode);
            if (rules.refusal == DeleteRefusal::ShowAndGoOn || rules.refusal == DeleteRefusal::GoOnSilently) continue;
        }
        out.stopped = true;  // a refusal that stops the run, or a failure
        out.stoppedBy = a;
        break;
    }
    return out;
}

QString StoredRecordName(WorkImage& image, const SyncMember& m, int n) { return m.records->Name(image, n); }

QByteArray PcRecordFromRegister(const SyncMember& m, const QByteArray& reg) {
    return m.records->PcFromRegister(reg);
}

// A number the mirror lacks differs unless its PC record counts as empty. A present one is
// compared byte for byte after PcFromRegister, which copies only mapped bytes, so register-only
// bytes never make a difference.
QList<int> DifferingRecords(WorkImage& image, const SyncMember& m, const RegisterTableMirror& mirror) {
    const SyncRecords& records = *m.records;
    QList<int> out;
    for (int n : records.PcNumbers(image)) {
        const QByteArray pc = records.PcRecord(image, n);
        if (!mirror.Present(n) ? !records.EmptyOnPc(pc) : records.PcFromRegister(mirror.Record(n)) != pc) out << n;
    }
    return out;
}

namespace {
bool StoreAt(WorkImage& image, const SyncMember& m, int n, const QByteArray& reg) {
    return m.records->StorePc(image, n, m.records->PcFromRegister(reg));
}
}  // namespace

// At least two bytes are required even for one-byte numbers. StorePc then decides whether the
// number names a slot.
bool StoreInPc(WorkImage& image, const SyncMember& m, const QByteArray& reg) {
    if (reg.size() < std::max(m.NumberWidth(), 2)) return false;
    return StoreAt(image, m, m.records->NumberOf()(reg.constData()), reg);
}

// A number is listed only when the copy would change its PC record and that record also differs
// from the last saved image. A record unchanged since the save is left out even if the copy
// changes it.
QList<int> UnsavedOverwrites(WorkImage& image, const SyncMember& m, const RegisterTableMirror& mirror,
                             const QList<int>& numbers) {
    WorkImage saved;
    image.ReadSavedInto(saved);
    QList<int> out;
    for (int n : numbers) {
        if (m.copyNeedsPresent && !mirror.Present(n)) continue;
        const QByteArray now = PcRecord(image, m, n);
        if (now != m.records->PcFromRegister(mirror.Record(n)) && now != PcRecord(saved, m, n)) out << n;
    }
    return out;
}

// Skips the same numbers as UnsavedOverwrites, so both agree on which records a copy touches; the
// database is marked changed only when at least one record was stored.
int CopyToImage(WorkImage& image, AppState& app, const SyncMember& m, const RegisterTableMirror& mirror,
                const QList<int>& numbers) {
    int copied = 0;
    for (int n : numbers) {
        if (m.copyNeedsPresent && !mirror.Present(n)) continue;
        if (StoreAt(image, m, n, mirror.Record(n))) ++copied;
    }
    if (copied > 0) app.databaseModified = true;  // copied records are a change to save
    return copied;
}
