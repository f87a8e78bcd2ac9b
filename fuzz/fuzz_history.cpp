// Any stream of downloads, clearings and zeroings into the sales history (an
// SQLite database in memory): every download is stored, and the figures agree
// with each other and with the counters: a register's sums over a period equal
// its day totals, a period's sums are those of its two halves, and each goods
// sold what its counters say (their growth, or the counters whole after a
// clearing or where they went down).
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <cstdint>

#include "fuzzsupport.h"
#include "history/saleshistory.h"
#include "reports/sales.h"

namespace {

struct Counts {
    qint64 quantity = 0, value = 0;
};

qint64 Signed(const QByteArray& r, int at) {
    return int32_t(uint32_t(uint8_t(r[at])) | uint32_t(uint8_t(r[at + 1])) << 8 | uint32_t(uint8_t(r[at + 2])) << 16 |
                   uint32_t(uint8_t(r[at + 3])) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto history = SalesHistory::At(HistoryLocation{QStringLiteral(":memory:"), {}});
    Require(history->Open());
    const QDate first(2026, 11, 1);
    // The model: each register's counters as last stored, and whether cleared since.
    QHash<QString, QHash<int, Counts>> before;
    QHash<QString, bool> cleared;
    QMap<std::pair<QString, int>, qint64> sold;
    size_t at = 0;
    int day = 0;
    while (at + 4 <= size && day < 90) {
        const QString reg = QStringLiteral("R%1").arg(data[at] % 3);
        day += data[at + 1] % 4;
        const uint8_t flags = data[at + 2];
        const int count = data[at + 3] % 6;
        at += 4;
        SalesDownload d;
        d.takenAt = QDateTime(first.addDays(day), QTime(8 + flags % 12, 0));
        d.registerUnique = reg;
        d.registerNumber = 1;
        d.kind = (flags & 0x40) ? 'Y' : 'X';
        QHash<int, Counts> now;
        QSet<int> numbers;
        for (int i = 0; i < count && at + 6 <= size; ++i, at += 6) {
            // A small goods number, small counters (a return may make them negative).
            QByteArray r(sales::kRecordSize, '\0');
            r[0] = char(data[at] % 5 + 1);
            r[2] = char('A' + data[at] % 3);
            r[sales::kVat] = 'A';
            const int32_t quantity = int8_t(data[at + 1]) * 1000 + data[at + 2];
            const int32_t value = int8_t(data[at + 3]) * 100 + data[at + 4];
            for (int b = 0; b < 4; ++b) {
                r[sales::kQuantity + b] = char(uint32_t(quantity) >> (8 * b));
                r[sales::kValue + b] = char(uint32_t(value) >> (8 * b));
            }
            const int number = uint8_t(r[0]);
            if (numbers.contains(number)) continue;  // one record per goods, as the register sends
            numbers.insert(number);
            d.records << r;
            if (quantity != 0 || value != 0) now.insert(number, Counts{quantity, value});
        }
        qint64 snapshot = 0;
        const StoreResult stored = history->Store(d, &snapshot);
        Require(stored != StoreResult::Failed && snapshot > 0);
        const bool fresh = cleared.value(reg, true);
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const Counts was = fresh ? Counts{} : before[reg].value(it.key());
            const bool down = fresh || it->quantity < was.quantity || it->value < was.value;
            sold[{reg, it.key()}] += down ? it->value : it->value - was.value;
        }
        // Equal counters with no clearing since are the same download read again.
        if (stored == StoreResult::AlreadyStored) Require(!fresh);
        before[reg] = now;
        cleared[reg] = false;
        if (flags & 0x80) {
            Require(history->MarkCleared(snapshot, d.takenAt));
            cleared[reg] = true;
        }
    }
    const HistoryQuery all{first, first.addDays(120), {}};
    QMap<std::pair<QString, int>, qint64> sums;
    QHash<QString, qint64> byRegister;
    for (const GoodsSum& g : history->Sums(all)) {
        sums[{g.registerUnique, g.number}] += g.value;
        byRegister[g.registerUnique] += g.value;
    }
    for (auto it = sold.begin(); it != sold.end();)
        it = it.value() == 0 ? sold.erase(it) : std::next(it);
    for (auto it = sums.begin(); it != sums.end();)
        it = it.value() == 0 ? sums.erase(it) : std::next(it);
    // Sums keep goods whose quantity or value moved; the model keeps values only.
    for (auto it = sold.cbegin(); it != sold.cend(); ++it) Require(sums.value(it.key()) == it.value());
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) Require(sold.value(it.key()) == it.value());
    for (const QString& reg : byRegister.keys()) {
        qint64 days = 0;
        for (const PeriodTotal& t : history->Totals({all.from, all.to, {reg}}, false)) days += t.value;
        Require(days == byRegister.value(reg));
    }
    // A period is the sum of its halves, whichever day it is cut at.
    const QDate cut = first.addDays(size % 90);
    QMap<std::pair<QString, int>, qint64> halves;
    for (const HistoryQuery& q : {HistoryQuery{all.from, cut, {}}, HistoryQuery{cut.addDays(1), all.to, {}}})
        for (const GoodsSum& g : history->Sums(q)) halves[{g.registerUnique, g.number}] += g.value;
    for (auto it = halves.begin(); it != halves.end();)
        it = it.value() == 0 ? halves.erase(it) : std::next(it);
    Require(halves == sums);
    Require(history->Error().isEmpty());
    return 0;
}
