/*
 * Keeps a register's sales download in the sales history before those sales are cleared, either by
 * an explicit clear or by a zeroing goods report. RecordSalesDownload is the common path: it reads
 * the register's unique number, copies each occupied sales record, adds groups from the work
 * image, and stores the whole as one snapshot. RecordClearing needs the snapshot id that a
 * successful store left in RecordedSales, which ties the clearing to what was kept.
 * RunReportKeepingSales wraps a report in the same keep-then-note steps, and the rest build the
 * messages shown when storing failed.
 */
#include "history/recordsales.h"

#include "image/imagestore.h"
#include "image/workimage.h"
#include "reports/registerinfo.h"
#include "reports/sales.h"
#include "common/text.h"
#include "link/commands.h"

RecordedSales RecordSalesDownload(const HistoryLocation& where, RegisterLink& link, const SalesTable& table,
                                  bool nonZeroOnly, WorkImage* image, const QDateTime& now) {
    RecordedSales out;
    // Rows of different registers are told apart by the register's unique number.
    const std::optional<RegisterInformation> info = ReadInformation(link);
    // A missing information record and a blank unique number fail alike, before anything is
    // stored.
    if (!info || info->Text(InfoField::UniqueNumber).trimmed().isEmpty()) {
        out.error = QStringLiteral("nie można odczytać numeru unikatowego kasy");
        return out;
    }
    SalesDownload d;
    d.takenAt = now;
    d.registerUnique = info->Text(InfoField::UniqueNumber).trimmed();
    d.registerNumber = info->Text(InfoField::RegisterNumber).toInt();
    // The kind marks which read mode produced the records, so downloads of both modes stay
    // distinguishable in the history.
    d.kind = nonZeroOnly ? 'X' : 'Y';
    for (int n : table.Occupied()) {
        const QByteArray r = table.Record(n);
        d.records << r;
        // The sales record names no group: the PC database's goods of the same
        // number and name tells it.
        if (image && image->Usable()) {
            const GoodsFields g = ReadGoodsRecord(*image, n);
            const QString name = FromCp1250Field(r.constData() + sales::kName, sales::kNameWidth).trimmed();
            // A group is taken only when the image's goods record has the same number and the same
            // trimmed, non-empty name. A renamed or unnamed slot gets no group rather than a wrong
            // one.
            if (g.number == n && !name.isEmpty() && g.name.trimmed() == name) d.groups.insert(n, g.group);
        }
    }
    const auto history = SalesHistory::At(where);
    if (!history->Open()) {
        out.error = history->Error();
        return out;
    }
    // Store fills out.snapshot, which RecordClearing later marks as cleared; any result other than
    // Failed counts as kept.
    out.result = history->Store(d, &out.snapshot);
    if (out.result == StoreResult::Failed) out.error = history->Error();
    return out;
}

QString HistoryFailureText(const HistoryLocation& where, const RecordedSales& r) {
    return QStringLiteral("Sprzedaż nie została zapisana w historii sprzedaży (") + where.Describe() +
           QStringLiteral("): ") + r.error.trimmed();
}

namespace {
QString NotKept(const RecordedSales& r) {
    return QStringLiteral("Sprzedaż nie została zapisana w historii sprzedaży (") + r.error.trimmed() +
           QStringLiteral("). ");
}
}  // namespace

QString ClearWithoutHistoryQuestion(const RecordedSales& r) {
    return NotKept(r) + QStringLiteral("Po skasowaniu w kasie te dane przepadną. Czy mimo to skasować sprzedaż?");
}

SalesReread RereadBeforeClearing(const HistoryLocation& where, RegisterLink& link, SalesTable& table,
                                 bool nonZeroOnly, WorkImage* image, const QDateTime& now,
                                 const std::function<void(int stored)>& progress) {
    SalesReread out;
    SalesTable again;
    // An incomplete reread returns complete false with recorded left at Failed, so callers must
    // not clear.
    if (!ReadSales(link, nonZeroOnly, again, progress, false).complete) return out;
    out.complete = true;
    // A different set of occupied numbers already means changed; otherwise the loop compares
    // records one by one and stops comparing after the first difference.
    out.changed = again.Occupied() != table.Occupied();
    for (int n : again.Occupied())
        if (!out.changed) out.changed = again.Record(n) != table.Record(n);
    if (out.changed) table = again;
    // The download is stored even when nothing changed, so the snapshot always matches what the
    // register holds right before clearing.
    out.recorded = RecordSalesDownload(where, link, table, nonZeroOnly, image, now);
    return out;
}

Answer ClearRegisterSales(RegisterLink& link) {
    Exchange how{true, true, AckStyle::Plain, 0, -1, {}};
    how.effect = true;  // silence, busy or a damaged answer: the register may clear all the same
    return Transact(link, SalesClearFrame(), how);
}

bool RecordClearing(const HistoryLocation& where, const RecordedSales& recorded, const QDateTime& at, QString* error) {
    // Without a kept snapshot there is nothing to mark, and error is left untouched.
    if (!recorded.Kept()) return false;
    const auto history = SalesHistory::At(where);
    if (history->Open() && history->MarkCleared(recorded.snapshot, at)) return true;
    if (error) *error = history->Error();
    return false;
}

namespace {

RecordedSales KeepSalesBeforeZeroing(const HistoryLocation& where, RegisterLink& link, WorkImage* image,
                                     const QDateTime& now) {
    SalesTable table;
    // A zeroing report clears non-zero counters, so only non-zero sales are read, with no progress
    // callback.
    if (!ReadSales(link, true, table, {}, false).complete) {
        RecordedSales out;
        out.error = QStringLiteral("nie udało się ściągnąć sprzedaży z kasy");
        return out;
    }
    return RecordSalesDownload(where, link, table, true, image, now);
}

}  // namespace

KeptReport RunReportKeepingSales(const HistoryLocation& where, RegisterLink& link, const ReportDescription& d,
                                 const ReportParameters& p, WorkImage* image, const QDateTime& now,
                                 const std::function<bool(const RecordedSales&)>& goOnWithout) {
    KeptReport out;
    // Only a goods report that has zeroing, run with zeroing requested, clears sales; every other
    // report runs straight through.
    const bool zeroesSales = p.zeroing && d.form == ReportForm::Goods && d.hasZeroing;
    RecordedSales kept;
    if (zeroesSales) {
        kept = KeepSalesBeforeZeroing(where, link, image, now);
        // A lost link returns NotSent with heldBack false, telling it apart from a refusal by
        // goOnWithout.
        if (link.Lost()) return out;
        // goOnWithout is asked only when storing failed; returning false stops the report before
        // it is sent.
        if (!kept.Kept() && !goOnWithout(kept)) {
            out.heldBack = true;
            return out;
        }
    }
    out.result = RunReport(link, d, p);
    // The clearing is noted only when the report was sent and the sales before it were kept.
    if (out.result != ReportResult::Sent || !zeroesSales || !kept.Kept()) return out;
    if (p.scope == GoodsScope::WholeBase)
        RecordClearing(where, kept, now);
    else  // only some goods went to zero: the snapshot after the report tells which
        KeepSalesBeforeZeroing(where, link, image, now);
    return out;
}

QString ZeroingWithoutHistoryQuestion(const RecordedSales& r) {
    return NotKept(r) +
           QStringLiteral("Raport zerujący skasuje ją w kasie i te dane przepadną. Czy mimo to wykonać raport?");
}
