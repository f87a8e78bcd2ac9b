/*
 * Whole-database copies between the register and the work image. CopyImageToRegister walks
 * SendOrder: the VAT rates go as one frame, each cashier's quick keys one frame per key, and the
 * numbered tables one frame per used slot. It counts every answer and stops on a transmission
 * failure or a cancel request; a refusal is recorded and the run goes on. CopyRegisterToImage
 * walks ReadOrder and reads each chosen table as a series, storing each record through its step's
 * store function. GoodsLackTheirTables and TickGoodsTables keep goods together with the VAT rates,
 * packagings and groups.
 */
#include "copy/registercopy.h"

#include "common/clock.h"
#include "goods/goodstable.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/smalltables.h"
#include "image/workimage.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/exchange.h"
#include "link/registerlink.h"
#include "sync/tablesync.h"
#include "tables/settingvalues.h"

namespace {

// Ten cashiers with ten keys each give 100 key frames, and TableRecords counts the same 100.
constexpr int kCashiersWithKeys = 10;
constexpr int kKeysPerCashier = 10;
// A busy register is given this long before its answer is read once more.
constexpr int kBusyPause = 1000;

// The register's order: the VAT rates first (goods name their letters), then the
// numbered tables (packagings and groups before the goods that name them), and
// the quick keys last.
QList<RegisterTable> SendOrder() {
    return QList<RegisterTable>{RegisterTable::Vat} + NumberedTables() + QList<RegisterTable>{RegisterTable::QuickKeys};
}

// The used slots of a table, in number order.
QList<int> UsedRecords(WorkImage& image, RegisterTable table) {
    return table == RegisterTable::Goods ? OccupiedGoods(image) : OccupiedSlots(image, Describe(table));
}

// The number of frames a table adds to the progress total: 1 for the VAT rates, 100 for the quick
// keys, none for ReportSet, and one per used slot otherwise.
int TableRecords(WorkImage& image, RegisterTable table) {
    switch (table) {
        case RegisterTable::Vat: return 1;
        case RegisterTable::QuickKeys: return kCashiersWithKeys * kKeysPerCashier;
        case RegisterTable::ReportSet: return 0;
        default: return int(UsedRecords(image, table).size());
    }
}

// Each frame's acknowledgement, read once more after a busy answer.
const Exchange kCopyExchange{false, true, AckStyle::Plain, 0, kBusyPause, {}};

bool TransmissionFailed(int ack) {
    // A refusal by the register (AckRegisterError) is not in this list, so a refused record does
    // not end the run.
    return ack == AckRejectedFrame || ack == AckRejectedOrder || ack == AckNoReply;
}

}  // namespace

bool SendableToRegister(RegisterTable table) { return table != RegisterTable::ReportSet; }

// Only tables that are in SendOrder count. For example, choosing VAT and quick keys gives 1 + 100
// = 101.
int RecordsToSend(WorkImage& image, const QList<RegisterTable>& chosen) {
    int total = 0;
    for (RegisterTable table : SendOrder())
        if (chosen.contains(table)) total += TableRecords(image, table);
    return total;
}

ToRegisterOutcome CopyImageToRegister(RegisterLink& link, WorkImage& image, const QList<RegisterTable>& chosen,
                                      const std::function<void(const CopyProgress&)>& progress) {
    ToRegisterOutcome out;
    out.total = RecordsToSend(image, chosen);
    CopyProgress p{0, out.total, {}};
    // Every frame's answer decides whether the run goes on; false stops it.
    auto answered = [&](const Answer& a, RegisterTable table, int number) {
        const int ack = a.ack;
        ++out.sent;
        if (ack == AckRegisterError) {
            ++out.refused;
            out.refusedRecords << RefusedRecord{table, number, a.errorCode};
        }
        p.done = out.sent;
        if (progress) progress(p);
        if (TransmissionFailed(ack)) {
            out.failed = true;
            return false;
        }
        if (link.CancelRequested()) {
            out.cancelled = true;
            return false;
        }
        return true;
    };
    // Leftover bytes on the line are dropped before the first frame, so they are not read as its
    // answer.
    DrainLine(link);
    for (RegisterTable table : SendOrder()) {
        if (!chosen.contains(table)) continue;
        p.table = Describe(table).Entry();
        p.name = Describe(table).TableName();
        if (progress) progress(p);
        if (table == RegisterTable::Vat) {
            const QByteArray vat = image.ReadBytesAt(layout::kVatTable, layout::kVatTableSize);
            if (!answered(Transact(link, VatRatesFrame(vat, 0), kCopyExchange), table, 0)) return out;
        } else if (table == RegisterTable::QuickKeys) {
            // Each key is a transfer of its own, as the key editor sends one key.
            for (int c = 1; c <= kCashiersWithKeys; ++c) {
                for (int k = 1; k <= kKeysPerCashier; ++k) {
                    const QByteArray key = image.ReadBytesAt(layout::QuickKeyOffset(c, k), layout::kQuickKeySize);
                    // The key's number is cashier times 100 plus key, so cashier 3, key 7 gives
                    // 307. That number goes to Transact and into any refused record.
                    if (!answered(Transact(link, QuickKeyFrame(kSingleFrame, c, k, key, 0), kCopyExchange, c * 100 + k),
                                  table, c * 100 + k))
                        return out;
                }
            }
        } else {
            for (int n : UsedRecords(image, table)) {
                const Answer a = TransactRecord(link, image, table, 1, n, 0, kCopyExchange);
                if (!answered(a, table, n)) return out;
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------------------

namespace {

// One request of the register-to-PC copy: the table it reads (none for what
// every copy reads), the request and where each record goes in the image (false:
// the record was not stored).
struct ReadStep {
    // With no table, the step is not tied to a tick, and every run reads it.
    std::optional<RegisterTable> table;
    QString entry;
    QString name;
    SeriesRequest request;
    // Fills the image, or the unit list, from one record. Returning false means the record was
    // received but not stored.
    std::function<bool(WorkImage&, const QByteArray&, QStringList& units)> store;
};

// The order is VAT rates, the numbered tables, the receipt header, the goods units, then the quick
// keys. The last three carry no table, so every run reads them once the earlier steps have
// succeeded.
QList<ReadStep> ReadOrder() {
    const TableDescription& vat = Describe(RegisterTable::Vat);
    const TableDescription& keys = Describe(RegisterTable::QuickKeys);
    QList<ReadStep> order{
        {vat.id, vat.Entry(), vat.TableName(), SeriesRequest{vat.command, vat.replyLength},
         [](WorkImage& image, const QByteArray& r, QStringList&) {
             return image.WriteBytesAt(layout::kVatTable, r.left(layout::kVatTableSize));
         }}};
    // Each numbered table through its synchronization member's copy.
    for (RegisterTable id : NumberedTables()) {
        const TableDescription& d = Describe(id);
        const SyncMember& m = SyncMemberOf(id);
        order << ReadStep{id, d.Entry(), d.TableName(), SeriesRequest{d.command, d.replyLength},
                          [&m](WorkImage& image, const QByteArray& record, QStringList&) {
                              return StoreInPc(image, m, record);
                          }};
    }
    order << ReadStep{std::nullopt, QStringLiteral("Nagłówek paragonu"), QStringLiteral("header"),
                      SeriesRequest{'N', 268, kSingleFrame},
                      [](WorkImage& image, const QByteArray& r, QStringList&) {
                          return image.WriteBytesAt(layout::kHeader, r.left(layout::kHeaderSize));
                      }}
          << ReadStep{std::nullopt, QStringLiteral("Jednostki towarowe"), QStringLiteral("units"),
                      SeriesRequest{'J', 18, kSingleFrame},
                      [](WorkImage&, const QByteArray& r, QStringList& units) {
                          // The units go to the outcome, not to the image. The caller hands them
                          // on when the list is not empty.
                          units = GoodsUnitsFromReply(r);
                          return true;
                      }}
          << ReadStep{std::nullopt, keys.Entry(), keys.TableName(), SeriesRequest{keys.command, keys.replyLength},
                      [](WorkImage& image, const QByteArray& r, QStringList&) {
                          const int c = uint8_t(r.at(layout::quickkey::kCashier));
                          const int k = uint8_t(r.at(layout::quickkey::kKey));
                          // A reply whose cashier or key byte lies outside 1 to 10 is not stored.
                          // It still moves the progress count.
                          if (c < 1 || c > kCashiersWithKeys || k < 1 || k > kKeysPerCashier) return false;
                          return image.WriteBytesAt(layout::QuickKeyOffset(c, k), r.left(layout::kQuickKeySize));
                      }};
    return order;
}

}  // namespace

bool GoodsLackTheirTables(const QList<RegisterTable>& chosen) {
    using enum RegisterTable;
    // For example, Goods with Vat only gives true, and Vat alone gives false. Only goods need all
    // three.
    return chosen.contains(Goods) && !(chosen.contains(Vat) && chosen.contains(Packagings) && chosen.contains(Groups));
}

void TickGoodsTables(QList<RegisterTable>& chosen) {
    // Missing tables are added at the end. The list's order is not used here, since Ticks rebuilds
    // it in list order.
    for (RegisterTable t : {RegisterTable::Vat, RegisterTable::Packagings, RegisterTable::Groups})
        if (!chosen.contains(t)) chosen << t;
}

QString FromRegisterOutcome::Summary() const {
    // The heading depends on failure first, then on a cancel. The table lines that follow include
    // the step where the run stopped.
    QString text = failed ? QStringLiteral("Kopiowanie danych z kasy nie zostało ukończone. Skopiowano:")
                 : cancelled ? QStringLiteral("Kopiowanie danych z kasy przerwane. Skopiowano:")
                             : QStringLiteral("Skopiowano z kasy:");
    for (const TableRead& t : tables) text += QStringLiteral("\n%1: %2").arg(t.table).arg(t.records);
    return text;
}

FromRegisterOutcome CopyRegisterToImage(RegisterLink& link, WorkImage& image, const QList<RegisterTable>& chosen,
                                        const std::function<void(const CopyProgress&)>& progress) {
    FromRegisterOutcome out;
    int done = 0;
    for (const ReadStep& step : ReadOrder()) {
        if (step.table && !chosen.contains(*step.table)) continue;
        TableRead read{step.entry, step.name, 0, false};
        CopyProgress p{done, 0, step.entry, step.name};
        if (progress) progress(p);
        SeriesRequest request = step.request;
        request.announceEmpty = false;  // an empty table is a table with no records, not a fault
        const SeriesEnd end = ReadSeries(link, request, [&](const QByteArray& record) {
            // read.records counts only stored records, while done counts every record received, so
            // the two can differ.
            if (step.store(image, record, out.units)) ++read.records;
            p.done = ++done;
            if (progress) progress(p);
        });
        // A step is complete when its last reply was marked last or the series reports it
        // complete.
        read.complete = end.last == ReplyLast || end.complete;
        out.tables << read;
        // A cancel is checked before completeness, so a stopped run is reported as cancelled
        // rather than failed.
        if (link.CancelRequested()) {
            out.cancelled = true;
            break;
        }
        if (!read.complete) {
            out.failed = true;
            break;
        }
    }
    return out;
}
