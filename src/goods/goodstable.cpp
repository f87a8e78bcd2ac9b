/*
 * Reads the goods table and the group, packaging and cashier tables out of the work image and
 * turns them into text: grid rows, list entries, pick lists and search keys. The readers walk
 * slots from 1 to their table's count and judge a slot empty by bytes at a fixed place in its
 * record. The grid descriptions wrap these readers in load callbacks that capture the image by
 * reference, so the image has to outlive any model built from them.
 */
#include "goods/goodstable.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"
#include "image/fields.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/workimage.h"

using namespace layout;

// Lower-case Polish letters are raised through the two parallel strings (same index, same letter),
// and toUpper then raises the ASCII letters. Example: "Kawa ż. 0,5l" keeps K, a, w, a, turns ż
// into Ż, keeps ".", "0", ",", "5", "l" and drops both spaces, giving "KAWAŻ.0,5L".
QString GoodsNameKey(const QString& name) {
    static const QString lower = QStringLiteral("ąćęłńóśźż");
    static const QString upper = QStringLiteral("ĄĆĘŁŃÓŚŹŻ");
    QString key;
    for (QChar c : name.left(goods::kNameWidth)) {
        const int polish = lower.indexOf(c);
        if (polish >= 0) c = upper[polish];
        const ushort u = c.unicode();
        const bool keep = c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char('.') ||
                          c == QLatin1Char(',') || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
                          (u >= 'a' && u <= 'z') || upper.contains(c);
        if (keep) key.append(c);
    }
    return key.toUpper();
}

std::optional<qint64> ParsePrice(const QString& text) {
    const auto value = ParseDecimal(text);
    if (!value) return std::nullopt;
    return GroszFromDecimal(*value);
}

// A slot is occupied when either of its first two bytes is non-zero; the whole table comes in one
// read.
QList<int> OccupiedGoods(WorkImage& image) {
    QList<int> out;
    const QByteArray table = image.ReadBytesAt(kGoods.First(), kGoods.count * kGoods.recordSize);
    for (int n = 1; n <= kGoods.count; ++n) {
        const char* p = table.constData() + (n - 1) * kGoods.recordSize;
        if (p[0] || p[1]) out.append(n);
    }
    return out;
}

// Group shows its number, and the group's name only when the number is non-zero, in range and the
// slot's first byte is set. Tandem shows "Brak" for 0, the packaging's name for an in-range slot
// (empty when that slot is unused) and an empty cell for an out-of-range number.
QStringList GoodsGridRow(WorkImage& image, int number) {
    const GoodsFields g = ReadGoodsRecord(image, number);
    auto named = [&](int n, const layout::Table& table, int nameOffset, int width) {
        return image.ReadByteAt(table.Offset(n)) ? image.ReadTextAt(table.Offset(n) + nameOffset, width) : QString();
    };
    QString group = QString::number(g.group);
    if (g.group != 0 && kGroups.Holds(g.group))
        group += QLatin1Char(' ') + named(g.group, kGroups, group::kName, group::kNameWidth);
    const QString tandem = g.packaging == 0 ? QStringLiteral("Brak")
                           : kPackagings.Holds(g.packaging)
                               ? named(g.packaging, kPackagings, packaging::kName, packaging::kNameWidth)
                               : QString();
    auto yesNo = [](int flag) { return flag ? QStringLiteral("Tak") : QStringLiteral("Nie"); };
    auto orNone = [](int v) { return v ? QString::number(v) : QStringLiteral("Brak"); };
    return {QString::number(number),
            g.name,
            QString(QLatin1Char(g.vat)),
            FormatHundredths(g.price),
            g.barcode,
            group,
            tandem,
            yesNo(g.fixedPrice),
            yesNo(g.byPieces),
            orNone(g.halo),
            orNone(g.unit)};
}

// The load callback rereads the image on each reload, so the grid follows edits to the image only
// after one.
RecordsModel::Description GoodsGrid(WorkImage& image) {
    return {.columns = {"Nr", "Nazwa", "VAT", "Cena", "Kod kreskowy", "Grupa", "Tandem", "Cena sztywna",
                        "Sprz. na sztuki", "HALO", "Jedn."},
            .load =
                [&image] {
                    QList<RecordRow> rows;
                    for (int n : OccupiedGoods(image)) rows.append({n, GoodsGridRow(image, n)});
                    return rows;
                },
            .numericColumns = {0, 3},
            .emptyRowsAfter = 1};
}

// Group and packaging appear as bare numbers here, so columns 5 and 6 sort by value too, and no
// empty row follows.
RecordsModel::Description GoodsPickList(WorkImage& image) {
    return {.columns = {"Nr", "Nazwa", "VAT", "Cena", "Kod kreskowy", "Grupa", "Tandem", "Cena sztywna",
                        "Ilość całkowita"},
            .load =
                [&image] {
                    QList<RecordRow> rows;
                    for (int n : OccupiedGoods(image)) {
                        const GoodsFields g = ReadGoodsRecord(image, n);
                        rows.append({n,
                                     {QString::number(n), g.name, QString(QLatin1Char(g.vat)), FormatHundredths(g.price),
                                      g.barcode, QString::number(g.group), QString::number(g.packaging),
                                      g.fixedPrice ? "Tak" : "Nie", g.byPieces ? "Tak" : "Nie"}});
                    }
                    return rows;
                },
            .numericColumns = {0, 3, 5, 6}};
}

// qMax makes a current of 0 or below start at slot 1; a slot is free when the word at its record's
// start is zero. Example: with slots 1-3 used, current 0 and current 3 both give 4.
int NextFreeGoodsNumber(WorkImage& image, int current) {
    for (int n = qMax(current + 1, 1); n <= kGoods.count; ++n)
        if (image.ReadWordAt(kGoods.Offset(n)) == 0) return n;
    return 0;
}

namespace {
// One entry per slot, empty or not, so position i holds slot i + 1.
QStringList Entries(WorkImage& image, const layout::Table& table, int nameOffset, int width, const QString& sep) {
    QStringList out;
    for (int n = 1; n <= table.count; ++n) {
        QString entry = QString::number(n);
        if (image.ReadByteAt(table.Offset(n))) entry += sep + image.ReadTextAt(table.Offset(n) + nameOffset, width);
        out << entry;
    }
    return out;
}
}  // namespace

QStringList GroupEntries(WorkImage& image, const QString& sep) {
    return Entries(image, kGroups, group::kName, group::kNameWidth, sep);
}

QStringList PackagingEntries(WorkImage& image, const QString& sep) {
    return Entries(image, kPackagings, packaging::kName, packaging::kNameWidth, sep);
}

QStringList CashierEntries(WorkImage& image) {
    return Entries(image, kCashiers, cashier::kName, cashier::kNameWidth, QStringLiteral(" ")).mid(0, 10);
}

QList<RecordRow> GoodsRows(WorkImage& image) {
    QList<RecordRow> rows;
    // One read of the whole table, not one per record.
    const QByteArray table = image.ReadBytesAt(kGoods.First(), kGoods.recordSize * kGoods.count);
    // Bounding by table.size() stops at the last whole record the read returned, so a shorter read
    // gives fewer rows.
    for (int n = 1; n * kGoods.recordSize <= table.size(); ++n) {
        const char* p = table.constData() + (n - 1) * kGoods.recordSize;
        if (Word(p + goods::kNumber) == 0) continue;
        const QString number = QString::number(n), name = FromCp1250Field(p + goods::kName, goods::kNameWidth),
                      price = FormatHundredths(int32_t(Long(p + goods::kPrice))),
                      vat = QString(QLatin1Char(p[goods::kVat])),
                      barcode = QString::fromLatin1(p + goods::kBarcode, qstrnlen(p + goods::kBarcode, goods::kBarcodeWidth));
        // The name cell is trimmed, but the line uses the name cut or padded to 20 so that the
        // price and VAT columns line up.
        rows << RecordRow{n,
                          {number, name.trimmed(), price, vat, barcode},
                          {},
                          (number + QStringLiteral(". ")).rightJustified(6) + name.leftJustified(20, QLatin1Char(' '), true) +
                              QLatin1Char(' ') + price.rightJustified(10) + QLatin1Char(' ') + vat};
    }
    return rows;
}

// Example: "12" keeps numbers 12 and 120 but not 312 by number, though 312 stays when its name or
// barcode holds "12".
bool GoodsRowMatches(const QStringList& row, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    return row.value(0).startsWith(t) || row.value(1).contains(t, Qt::CaseInsensitive) ||
           row.value(4).contains(t, Qt::CaseInsensitive);
}
