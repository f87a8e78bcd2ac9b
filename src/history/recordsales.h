#pragma once
// A sales download kept in the history before anything else is done with it:
// the register named by its information record, the goods' groups taken from
// the PC database where it holds the same goods. The sales window and the
// command line both go through here, and clear the register's sales only when
// this has succeeded (or the user, told the risk, says so).
#include <QDateTime>
#include <QString>
#include <functional>

#include "history/saleshistory.h"
#include "link/exchange.h"
#include "reports/reports.h"

class RegisterLink;
class SalesTable;
class WorkImage;

struct RecordedSales {
    StoreResult result = StoreResult::Failed;
    QString error;  // why it could not be stored
    qint64 snapshot = 0;  // the stored snapshot the register's counters equal
    bool Kept() const { return result != StoreResult::Failed; }
};

RecordedSales RecordSalesDownload(const HistoryLocation& where, RegisterLink& link, const SalesTable& table,
                                  bool nonZeroOnly, WorkImage* image, const QDateTime& now);

// "Sprzedaż nie została zapisana w historii sprzedaży (…): …"
QString HistoryFailureText(const HistoryLocation& where, const RecordedSales& r);
// The question before clearing sales the history does not hold.
QString ClearWithoutHistoryQuestion(const RecordedSales& r);

// Sales are cleared only as the history holds them: the register's counters
// are read again right before, and what it sold since the list was read is
// kept as a snapshot of its own (and replaces `table`, for the user to see).
struct SalesReread {
    bool complete = false;  // read whole; nothing may be cleared otherwise
    bool changed = false;   // the register sold more since `table` was read
    RecordedSales recorded;
};
SalesReread RereadBeforeClearing(const HistoryLocation& where, RegisterLink& link, SalesTable& table,
                                 bool nonZeroOnly, WorkImage* image, const QDateTime& now,
                                 const std::function<void(int stored)>& progress = {});
// Clears the register's sales; a late frame of the download is not taken for
// the answer, and an answer that is not sound leaves the outcome unknown.
Answer ClearRegisterSales(RegisterLink& link);
// The clearing the register accepted, noted against the snapshot it cleared so
// that the next one counts from zero; false with the reason when the history
// could not note it.
bool RecordClearing(const HistoryLocation& where, const RecordedSales& recorded, const QDateTime& at,
                    QString* error = nullptr);

// Runs a report. A zeroing sales report clears the goods' counters the history
// counts from: the sales it will clear are downloaded and kept first (when the
// history cannot take them, `goOnWithout` hears why and decides), and after
// the register accepted it the clearing is noted (a group or a range of goods
// is read again, so that only its goods count from zero).
struct KeptReport {
    ReportResult result = ReportResult::NotSent;
    bool heldBack = false;  // not sent: the history could not keep its sales
};
KeptReport RunReportKeepingSales(const HistoryLocation& where, RegisterLink& link, const ReportDescription& d,
                                 const ReportParameters& p, WorkImage* image, const QDateTime& now,
                                 const std::function<bool(const RecordedSales&)>& goOnWithout);
// The question before a zeroing report whose sales the history does not hold.
QString ZeroingWithoutHistoryQuestion(const RecordedSales& r);
