/*
 * Keeps the goods side of the register synchronization: a mirror of the register's goods table
 * with 2000 slots whose records are numbered by their first two bytes, the SyncMember that sets
 * how goods runs go, and helpers that turn a register record into list rows, print lines, a
 * last-sale text, an unsold test and a gauge colour. GoodsRecords plugs into the generic runs, so
 * that after a clean write the mirror can take RegisterGoodsFromPc's prediction, which keeps the
 * register's own counters, instead of a fresh read.
 */
#include "sync/goodsmirror.h"

#include <cstring>

#include "common/numbers.h"
#include "common/text.h"
#include "image/fields.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "goods/goodstable.h"

using namespace layout;

namespace {
constexpr int kSlots = 2000;
constexpr int kSize = reggoods::kSize;
}  // namespace

namespace {
// The goods: every PC goods listed, the register's record mapped field by
// field, and what the register holds after a write known without reading it.
class GoodsRecords : public NumberedRecords {
public:
    GoodsRecords() : NumberedRecords(kGoodsTable, reggoods::kName) {}
    QList<int> PcNumbers(WorkImage& image) const override { return OccupiedGoods(image); }
    QByteArray PcFromRegister(const QByteArray& reg) const override { return PcGoodsRecordFromRegister(reg); }
    bool RegisterKnownAfterWrite() const override { return true; }
    QByteArray RegisterAfterWrite(const QByteArray& pc, const QByteArray& previous) const override {
        return RegisterGoodsFromPc(pc, previous);
    }
};
}  // namespace

const SyncMember& GoodsMember() {
    // Built once on first call. Writes number frames by PC row, wait 1000 ms before each
    // acknowledgement, pause 1500 ms after busy when the frame's low byte is 1 and 450 ms
    // otherwise, stop on an end-of-run answer, and let a cancel send the next frame as the last.
    // Deletes send the name from reggoods::kName, pause 650 ms after a busy answer, and show a
    // refusal, then stop.
    static const SyncMember goods{
        &kGoodsTable,
        kSlots,
        reggoods::kName,
        ListRebuild::Always,
        WriteRules{RegisterTable::Goods, WriteNumbering::PcRows, 1000, 1500, 450, true, true},
        DeleteRules{RegisterTable::Goods, reggoods::kName, goods::kNameWidth, false, 650, true,
                    DeleteRefusal::ShowAndStop, true},
        RunEnd::MessagePauseRead,
        0,
        QStringLiteral(" towarów."),
        true,
        std::make_shared<GoodsRecords>()};
    return goods;
}

RegisterGoodsMirror::RegisterGoodsMirror() : RegisterTableMirror(kSlots, kSize, 2) {}

// previous is padded with zeros or cut to exactly kSize bytes, so r always has kSize bytes; a PC
// record shorter than kGoods.recordSize returns that unchanged.
QByteArray RegisterGoodsFromPc(const QByteArray& pc, const QByteArray& previous) {
    QByteArray r = previous.leftJustified(kSize, '\0', true);
    if (pc.size() < kGoods.recordSize) return r;
    // A zero number or a short previous record means the register had no such goods, so its
    // counters start at zero and hour 24 marks it as never sold.
    if (Word(previous.constData()) == 0 || previous.size() < kSize) {
        r.fill('\0');
        r[reggoods::kHour] = char(24);  // never sold
    }
    r.replace(0, goods::kBarcode, pc.left(goods::kBarcode));                          // number, name, VAT, price
    r.replace(reggoods::kBarcode, goods::kBarcodeWidth + 4, pc.mid(goods::kBarcode, goods::kBarcodeWidth + 4));
    r[reggoods::kHalo] = pc[goods::kHalo];
    r[reggoods::kUnit] = pc[goods::kUnit];
    return r;
}

// Copies only the number-to-VAT/price block and the 17 bytes from the barcode on; an out-of-range
// n or a short PC record changes nothing.
void RegisterGoodsMirror::UpdateFromPc(int n, const QByteArray& pc) {
    if (n < 1 || n > kSlots || pc.size() < kGoods.recordSize) return;
    char* slot = data_.data() + (n - 1) * kSize;
    std::memcpy(slot, pc.constData(), goods::kBarcode);                                 // 0-48
    std::memcpy(slot + reggoods::kBarcode, pc.constData() + goods::kBarcode, 17);      // 49-65 -> 57-73
}

RecordRow RegisterGoodsRow(const QByteArray& r) {
    const char* p = r.constData();
    const int n = Word(p);
    const QString number = QString::number(n), name = FromCp1250Field(p + reggoods::kName, goods::kNameWidth),
                  price = FormatHundredths(Long(p + reggoods::kPrice)), vat = QString(QLatin1Char(p[reggoods::kVat]));
    const QString barcode =
        QString::fromLatin1(NormalisedBarcode(r.mid(reggoods::kBarcode, goods::kBarcodeWidth)));
    return {n,
            {number, name.trimmed(), price, vat, barcode},
            {},
            PadRight(number + QStringLiteral(". "), 6) + FitRight(name, 22) + QLatin1Char(' ') + PadLeft(price, 10) +
                QLatin1Char(' ') + vat};
}

QString GoodsPrintLine(WorkImage& image, int n) {
    const GoodsFields g = ReadGoodsRecord(image, n);
    return FitRight(g.name, 20) + QLatin1Char(' ') + PadLeft(FormatHundredths(g.price), 10) + QLatin1Char(' ') +
           QLatin1Char(g.vat) + QStringLiteral("   ") +
           (g.fixedPrice ? QStringLiteral("    sztywna") : QStringLiteral("    ruchoma")) + QStringLiteral("   ") +
           g.barcode + PadLeft(QString::number(n), 6);
}

// GoodsPrintLine ends with the number padded to six characters, so for n = 12 the last four
// characters "  12" move to the front and the pad's two leading spaces stay at the end.
QString PrintedLine(const QString& line) { return line.right(4) + QLatin1Char(' ') + line.left(line.size() - 4); }

QString LastSaleText(const QByteArray& r) {
    const char* p = r.constData();
    const int hour = uint8_t(p[reggoods::kHour]);
    if (hour == 24) return QStringLiteral("Brak");
    return QString::number(Word(p + reggoods::kYear)) + QLatin1Char('-') +
           QString::number(uint8_t(p[reggoods::kMonth])) + QLatin1Char('-') +
           QString::number(uint8_t(p[reggoods::kDay])) + QStringLiteral("  ") + PadLeft(QString::number(hour), 2, '0') +
           QLatin1Char(':') + PadLeft(QString::number(uint8_t(p[reggoods::kMinute])), 2, '0');
}

// Zero or missing date fields are raised to 1980, January and day 1, so a never-sold record counts
// as unsold for any realistic span; an impossible date also counts as unsold. The test is strict:
// a last sale exactly `days` days ago gives false.
bool UnsoldFor(const QByteArray& r, const QDate& today, int days) {
    const char* p = r.constData();
    int year = Word(p + reggoods::kYear);
    int month = uint8_t(p[reggoods::kMonth]);
    int day = uint8_t(p[reggoods::kDay]);
    if (year < 1980) year = 1980;
    if (month == 0) month = 1;
    if (day == 0) day = 1;
    const QDate last(year, month, day);
    if (!last.isValid()) return true;
    return last.daysTo(today) > days;
}

// Red rises as count / 4 below 1000 (500 gives 125,250,0); above 1000 green falls by (count -
// 1000) / 4, so 1400 gives 250,150,0 and 2000 gives 250,0,0, and green never drops below 0.
GaugeColour MemoryGaugeColour(int count) {
    if (count < 1000) return {count / 4, 250, 0};
    if (count == 1000) return {250, 250, 0};
    return {250, qMax(0, 250 - (count - 1000) / 4), 0};
}

QList<int> DifferingGoods(WorkImage& image, const RegisterGoodsMirror& mirror) {
    return DifferingRecords(image, GoodsMember(), mirror);
}
