/*
 * Turns the register's sales records into list rows and CSV text, and starts their download.
 * SalesRow and SalesCsv read the same fixed offsets of a record: the goods number word at the
 * start, the name, the VAT letter, and the quantity and value longs. The row decodes the name to
 * text, while the CSV keeps the register's own name bytes and only blanks their control bytes.
 * ReadSales hands a series request to the shared table reader, and its command byte depends on
 * whether only goods with sales are wanted.
 */
#include "reports/sales.h"

#include "common/numbers.h"
#include "common/text.h"
#include "image/fields.h"
#include "link/frames.h"

namespace {
// The name up to its first zero byte, as the register's bytes.
QByteArray NameBytes(const QByteArray& record) {
    // Takes at most kNameWidth bytes; a name with no zero byte is returned at its full width.
    QByteArray name = record.mid(sales::kName, sales::kNameWidth);
    const int end = name.indexOf('\0');
    return end < 0 ? name : name.left(end);
}
// A control byte from the register (a line feed would split the line) becomes a blank.
QByteArray Printable(QByteArray bytes) {
    // Every byte below 0x20 is replaced, tabs included, so a CSV line always stays one line.
    for (char& c : bytes)
        if (uint8_t(c) < 0x20) c = ' ';
    return bytes;
}
}  // namespace

RecordRow SalesRow(const QByteArray& record) {
    const char* p = record.constData();
    const int n = Word(p);
    const QString number = QString::number(n), name = FromCp1250(NameBytes(record)),
                  vat = QString(QLatin1Char(p[sales::kVat])),
                  quantity = FormatQuantity(int32_t(Long(p + sales::kQuantity))),
                  value = FormatHundredths(int32_t(Long(p + sales::kValue)));
    // Number 12 becomes "12. " right-justified to "  12. ", then the name follows and the text is
    // padded to 48 characters before the VAT, quantity and value columns. leftJustified does not
    // truncate, so a longer prefix widens the line.
    const QString line = ((number + QStringLiteral(". ")).rightJustified(6) + name).leftJustified(48) +
                         QLatin1Char(' ') + vat + QLatin1Char(' ') + quantity.rightJustified(12) + QLatin1Char(' ') +
                         value.rightJustified(10);
    // The cells hold the trimmed name, while the line keeps the padded one so that its columns
    // stay aligned.
    return {n, {number, name.trimmed(), vat, quantity, value}, {}, line};
}

QByteArray SalesCsv(const SalesTable& table) {
    QByteArray out = ToCp1250(QStringLiteral("Numer;Nazwa;PTU;Ilość;Wartość;")) + '\n';
    // Slots are visited in the order Occupied gives; a table with none yields only the heading.
    for (int n : table.Occupied()) {
        const QByteArray r = table.Record(n);
        const char* p = r.constData();
        // The formatted quantity and value are written through toLatin1, while the name goes out
        // as raw register bytes.
        out += QByteArray::number(Word(p)) + ';' + Printable(NameBytes(r)) + ';' +
               Printable(QByteArray(1, p[sales::kVat])) + ';' +
               FormatQuantity(int32_t(Long(p + sales::kQuantity))).toLatin1() + ';' +
               FormatHundredths(int32_t(Long(p + sales::kValue))).toLatin1() + '\n';
    }
    return out;
}

// 'X' asks only for goods with sales and 'Y' for every record; both use the same reply length and
// frame.
ReadOutcome ReadSales(RegisterLink& link, bool nonZeroOnly, SalesTable& table,
                      const std::function<void(int)>& progress, bool announceZero) {
    // A damaged frame ends the download without an answer, as the register expects.
    return ReadRegisterTable(
        link, SeriesRequest{uint8_t(nonZeroOnly ? 'X' : 'Y'), sales::kReplyLength, 0x8001, false, announceZero}, table,
        progress);
}

QString SalesClearUnconfirmed() {
    return QStringLiteral("Kasa nie potwierdziła skasowania. Nie wiadomo, czy sprzedaż została skasowana - ściągnij "
                          "sprzedaż, aby to sprawdzić.");
}
