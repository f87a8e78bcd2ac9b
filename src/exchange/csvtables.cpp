/*
 * Converts the numbered tables of the working image to and from semicolon-separated text. Each
 * table's layout pairs its headings with columns, each a kind and an offset into the table's
 * fixed-size record; Field renders one column of a record slot and Store parses text back into
 * one. Export writes the title line, the heading line, then one line per used slot in number
 * order, in Windows-1250 or in UTF-8 with a byte-order mark. Import has two steps: ParseCsv picks
 * the encoding, finds the table by its title and builds record slots, refusing the whole file on
 * the first bad field; ImportParsedCsv checks goods against the VAT, group and packaging tables
 * and writes all records back at once.
 */
#include "exchange/csvtables.h"

#include <QStringDecoder>

#include "common/appstate.h"
#include "common/numbers.h"
#include "common/text.h"
#include "image/fields.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "tables/settingvalues.h"

using namespace layout;

namespace {

// How a column's bytes are read and written: Number is the record's own number at the slot's
// start, Name and Barcode zero-padded text of a fixed width, Hundredths a signed 32-bit amount,
// Byte one unsigned byte, Letter one VAT letter, Rate a 32-bit mantissa with a count of places.
enum class Kind { Number, Name, Hundredths, Byte, Letter, Barcode, Rate };

// One column of a table: what it holds and where it lies in the record.
struct Column {
    Kind kind;
    // Byte offset within the record; Number ignores it and reads from the slot's start.
    int offset = 0;
    int width = 0;   // names, passwords, symbols
    // Rate reads and writes its count of places in the byte at this record offset.
    int extra = 0;   // the rate's decimal places
    // The values the register takes (bytes and amounts): a line outside them is refused.
    qint64 low = 0;
    // Only Byte and Hundredths columns check low and high; -1 resolves to 255 for a byte and
    // INT32_MAX for an amount.
    qint64 high = -1;  // -1: the type's own limit
};

// A yes/no flag, and the goods price as the editor takes it.
constexpr qint64 kFlag = 1;

// A table's columns; where its records lie, and the numbers it takes, are the
// table's own description.
struct TableLayout {
    // Gives the record area, the highest record number, whether the number takes two bytes, and
    // the CSV title.
    const TableDescription* table;
    // Written as the file's second line; import skips that line without reading it.
    QStringList headings;
    // Every layout starts with a Number column; column n is the n-th field of a line.
    QList<Column> columns;
};

// Only these seven tables have a layout. A goods' group must be 1-20 while its packaging may be 0,
// which NotInDatabase takes as no packaging; a discount value may be any amount from 0 up.
const QList<TableLayout>& Layouts() {
    static const QList<TableLayout> all{
        {&kGoodsTable,
         {"Numer", "Nazwa", "Cena", "PTU", "Kod", "Numer grupy", "Numer opakowania", "Cena sztywna",
          "Sprzedaz na sztuki", "Indeks HALO"},
         {{Kind::Number},
          {Kind::Name, goods::kName, goods::kNameWidth},
          {Kind::Hundredths, goods::kPrice, 0, 0, 0, goods::kMaxPrice},
          {Kind::Letter, goods::kVat},
          {Kind::Barcode, goods::kBarcode, goods::kBarcodeWidth},
          {Kind::Byte, goods::kGroup, 0, 0, 1, 20},
          {Kind::Byte, goods::kPackaging, 0, 0, 0, 20},
          {Kind::Byte, goods::kFixedPrice, 0, 0, 0, kFlag},
          {Kind::Byte, goods::kByPieces, 0, 0, 0, kFlag},
          {Kind::Byte, goods::kHalo, 0, 0, 0, kHaloEntries - 1}}},
        {&kPackagingTable, {"Numer", "Nazwa", "Cena", "Cena sztywna"},
         {{Kind::Number},
          {Kind::Name, packaging::kName, packaging::kNameWidth},
          {Kind::Hundredths, packaging::kPrice, 0, 0, 0, goods::kMaxPrice},
          {Kind::Byte, packaging::kPriceChange, 0, 0, 0, kFlag}}},
        {&kCashierTable,
         {"Numer", "Nazwa", "Hasło", "Rap. niezerujące", "Rap. zerujące", "Rab. z ręki", "Rab. z bazy",
          "Anul. parag.", "Storno", "Wpłaty/wypłaty"},
         {{Kind::Number},
          {Kind::Name, cashier::kName, cashier::kNameWidth},
          {Kind::Name, cashier::kPassword, cashier::kPasswordWidth},
          {Kind::Byte, cashier::kRights, 0, 0, 0, kFlag},
          {Kind::Byte, cashier::kRights + 1, 0, 0, 0, kFlag},
          {Kind::Byte, cashier::kRights + 2, 0, 0, 0, kFlag},
          {Kind::Byte, cashier::kRights + 3, 0, 0, 0, kFlag},
          {Kind::Byte, cashier::kRights + 4, 0, 0, 0, kFlag},
          {Kind::Byte, cashier::kRights + 5, 0, 0, 0, kFlag},
          {Kind::Byte, cashier::kRights + 6, 0, 0, 0, kFlag}}},
        {&kGroupTable, {"Numer", "Nazwa"},
         {{Kind::Number}, {Kind::Name, group::kName, group::kNameWidth}}},
        {&kDiscountTable,
         {"Numer", "Nazwa", "Rodzaj 0-R 1-N", "Typ 0-proc. 1-kwot.", "Wartość (x100)"},
         {{Kind::Number},
          {Kind::Name, discount::kName, discount::kNameWidth},
          {Kind::Byte, discount::kKind, 0, 0, 0, kFlag},
          {Kind::Byte, discount::kType, 0, 0, 0, kFlag},
          {Kind::Hundredths, discount::kValue}}},
        {&kPaymentFormTable, {"Numer", "Nazwa", "Typ"},
         {{Kind::Number}, {Kind::Name, payment::kName, payment::kNameWidth}, {Kind::Byte, payment::kType}}},
        {&kCurrencyTable, {"Numer", "Nazwa", "Kurs", "Symbol"},
         {{Kind::Number},
          {Kind::Name, currency::kName, currency::kNameWidth},
          {Kind::Rate, currency::kMantissa, 0, currency::kPlaces},
          {Kind::Name, currency::kSymbol, currency::kSymbolWidth}}},
    };
    return all;
}

// An id without a layout (VAT, quick keys) gets the first layout, the goods.
const TableLayout& LayoutOf(RegisterTable id) {
    for (const TableLayout& t : Layouts())
        if (t.table->id == id) return t;
    return Layouts().first();
}

// Returns the whole input when it holds no zero byte, e.g. a name filling its whole width.
QByteArray UpToZero(const QByteArray& bytes) {
    const int end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

// The rate's mantissa padded to 8 digits, with "," so that `places` digits follow.
QByteArray RateText(uint32_t mantissa, int places) {
    // Worked case: mantissa 12345 with 4 places pads to "00012345" and becomes "0001,2345"; the
    // width of at least places + 1 leaves a digit before the comma, and 0 places adds no comma.
    QByteArray digits = QByteArray::number(mantissa).rightJustified(qMax(8, places + 1), '0');
    if (places > 0) digits.insert(digits.size() - places, ',');
    return digits;
}

QByteArray Field(const QByteArray& slot, const TableLayout& t, const Column& c) {
    const char* p = slot.constData();
    switch (c.kind) {
        // Two-byte numbers are read as a word, others as one unsigned byte; export skips slots
        // whose number is 0.
        case Kind::Number: return QByteArray::number(t.table->wideNumber ? Word(p) : uint8_t(p[0]));
        case Kind::Name: return UpToZero(slot.mid(c.offset, c.width));
        // The four bytes are read as a signed amount, so a value above INT32_MAX would print
        // negative.
        case Kind::Hundredths: return FormatHundredths(int32_t(Long(p + c.offset))).toLatin1();
        case Kind::Byte: return QByteArray::number(uint8_t(p[c.offset]));
        case Kind::Letter: return UpToZero(slot.mid(c.offset, 1));
        case Kind::Barcode: return UpToZero(slot.mid(c.offset, c.width));
        // The mantissa comes from the column's offset and the places from the byte at extra, both
        // within the slot.
        case Kind::Rate: return RateText(Long(p + c.offset), uint8_t(p[c.extra]));
    }
    return {};
}

// The text between the n-th and the (n+1)-th ";", empty when the line is shorter.
QByteArray CsvField(const QList<QByteArray>& fields, int n) { return n < fields.size() ? fields[n] : QByteArray(); }

// Reads bytes as Windows-1250, the encoding every parsed line is held in.
QString Text(const QByteArray& cp1250) { return FromCp1250(cp1250); }

// A text that is to be valid UTF-8: a byte-order mark, or valid UTF-8 with at
// least one character beyond ASCII (Windows-1250 Polish letters are not).
std::optional<QString> AsUtf8(const QByteArray& file) {
    // With a byte-order mark the rest of the file is taken as UTF-8 with no further check.
    if (file.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(file.mid(3));
    bool high = false;
    for (char c : file) high = high || uint8_t(c) >= 0x80;
    // A file of ASCII bytes only reads the same both ways and stays on the Windows-1250 path.
    if (!high) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file);
    // Bytes that do not decode as UTF-8 are taken as Windows-1250.
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The line number counts the file's lines from 1, title included.
QString LineError(int line, const QString& why) { return QStringLiteral("Błąd w wierszu %1: %2").arg(line).arg(why); }

// Converts one column's text into the slot; the reason when it does not convert.
std::optional<QString> Store(QByteArray& slot, const Column& c, const QByteArray& field) {
    // The slot comes zeroed from ParseCsv, so every column not stored stays zero.
    char* p = slot.data();
    switch (c.kind) {
        // The number is written into the slot by ParseCsv before any column is stored.
        case Kind::Number: return std::nullopt;
        case Kind::Name: {
            // A longer name is cut to the width without a message; a shorter one keeps the slot's
            // zero bytes after it, where UpToZero ends it on export.
            const QByteArray cut = field.left(c.width);
            std::memcpy(p + c.offset, cut.constData(), size_t(cut.size()));
            return std::nullopt;
        }
        case Kind::Barcode: {
            // The register reads a barcode as digits.
            for (char ch : field)
                if (ch < '0' || ch > '9')
                    return QStringLiteral("kod '%1' może zawierać tylko cyfry.").arg(Text(field));
            if (field.size() > c.width)
                return QStringLiteral("kod '%1' jest dłuższy niż %2 cyfr.").arg(Text(field)).arg(c.width);
            const QByteArray code = BarcodeField(Text(field));
            // An empty field passes both checks; at most width bytes of BarcodeField's result are
            // copied.
            std::memcpy(p + c.offset, code.constData(), size_t(qMin<qsizetype>(code.size(), c.width)));
            return std::nullopt;
        }
        case Kind::Letter:
            // Only the register's seven VAT rates.
            if (field.size() != 1 || field[0] < 'A' || field[0] > 'G')
                return QStringLiteral("'%1' nie jest stawką PTU (A-G).").arg(Text(field));
            p[c.offset] = field[0];
            return std::nullopt;
        case Kind::Byte: {
            const auto v = ParseInteger(Text(field));
            if (!v) return NotAnIntegerMessage(Text(field));
            // Worked case: a goods' group "0" meets low 1 and gives "wartość 0 jest poza zakresem
            // 1-20.".
            const qint64 high = c.high < 0 ? 255 : c.high;
            if (*v < c.low || *v > high)
                return QStringLiteral("wartość %1 jest poza zakresem %2-%3.").arg(*v).arg(c.low).arg(high);
            p[c.offset] = char(*v);
            return std::nullopt;
        }
        case Kind::Hundredths: {
            const auto v = ParseCommaDecimal(Text(field));
            if (!v) return QStringLiteral("'%1' nie jest prawidłową liczbą.").arg(Text(field));
            const qint64 grosz = GroszFromDecimal(*v);
            // The limits are checked on the converted amount in hundredths, and the message shows
            // them formatted as amounts.
            const qint64 high = c.high < 0 ? INT32_MAX : c.high;
            if (grosz < c.low || grosz > high)
                return QStringLiteral("'%1' jest poza zakresem %2-%3.")
                    .arg(Text(field), FormatHundredths(int32_t(c.low)), FormatHundredths(int32_t(high)));
            // The range check keeps the amount within int32 before its four bytes are stored.
            PutLong(p + c.offset, uint32_t(int32_t(grosz)));
            return std::nullopt;
        }
        case Kind::Rate: {
            // The digits after the first "," give the places; all digits the mantissa.
            const int comma = field.indexOf(',');
            // Worked case: "1,2345" has its comma at 1, so digits becomes "12345", places 4 and
            // the mantissa 12345, which Field prints back as "0001,2345"; without a comma places
            // is 0.
            const QByteArray digits = QByteArray(field).remove(comma < 0 ? 0 : comma, comma < 0 ? 0 : 1);
            bool ok = !digits.isEmpty() && digits.size() <= 10;
            // A second comma stays in digits and fails the digit check; an empty field or a lone
            // "," leaves no digits and is refused.
            for (char ch : digits) ok = ok && ch >= '0' && ch <= '9';
            const qulonglong mantissa = ok ? digits.toULongLong(&ok) : 0;
            const int places = comma < 0 ? 0 : int(field.size() - comma - 1);
            // Up to ten digits may still exceed 32 bits, hence the UINT32_MAX check.
            if (!ok || mantissa > UINT32_MAX || places > 255)
                return QStringLiteral("'%1' nie jest prawidłowym kursem.").arg(Text(field));
            PutLong(p + c.offset, uint32_t(mantissa));
            p[c.extra] = char(places);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

// Worked case: "sklep.zkf" loses its extension and gains the table's suffix and ".csv"; only a
// lower-case ".zkf" is removed.
QString DefaultExportName(const QString& databaseName, RegisterTable table) {
    QString base = databaseName;
    if (base.endsWith(QStringLiteral(".zkf"))) base.chop(4);
    return base + QString::fromUtf8(Describe(table).csvSuffix) + QStringLiteral(".csv");
}

QByteArray ExportCsv(WorkImage& image, RegisterTable id) {
    const TableLayout& t = LayoutOf(id);
    // The title line is the one import matches against; the heading line is only for people
    // reading the file.
    QByteArray out = ToCp1250(QString::fromUtf8(Describe(id).csvTitle)) + '\n' + ToCp1250(t.headings.join(QLatin1Char(';'))) + '\n';
    // Reading stops early where the image holds less than a whole slot; slots numbered 0 are
    // unused and skipped.
    for (int n = 1; n <= t.table->maxNumber; ++n) {
        const QByteArray slot = image.ReadBytesAt(t.table->area.Offset(n), t.table->area.recordSize);
        if (slot.size() < t.table->area.recordSize) break;
        if ((t.table->wideNumber ? Word(slot.constData()) : uint8_t(slot[0])) == 0) continue;
        QList<QByteArray> fields;
        for (const Column& c : t.columns) fields << Field(slot, t, c);
        out += fields.join(';') + '\n';
    }
    return out;
}

QByteArray ExportCsvUtf8(WorkImage& image, RegisterTable id) {
    // Converted back from the Windows-1250 text, with a byte-order mark that AsUtf8 recognises on
    // import.
    return QByteArray("\xEF\xBB\xBF") + FromCp1250(ExportCsv(image, id)).toUtf8();
}

ParsedCsv ParseCsv(const QByteArray& file) {
    ParsedCsv out;
    // Lines as Windows-1250 bytes; a UTF-8 file is converted first, a character
    // the register cannot store refusing its line.
    QList<QByteArray> lines;
    if (const std::optional<QString> utf8 = AsUtf8(file)) {
        const QStringList textLines = utf8->split(QLatin1Char('\n'));
        for (int i = 0; i < textLines.size(); ++i) {
            // A character Windows-1250 cannot hold stops the conversion at that line.
            if (const char32_t bad = FirstOutsideCp1250(textLines[i])) {
                // The title decides first whether the file is ours at all.
                if (i == 0) return out;
                out.error = LineError(i + 1, QStringLiteral("znak „%1” nie może być zapisany w bazie kasy.")
                                                 .arg(QString::fromUcs4(&bad, 1)));
                lines << QByteArray();
                break;
            }
            lines << ToCp1250(textLines[i]);
        }
    } else {
        // Without UTF-8 the raw bytes are split, each line already Windows-1250.
        lines = file.split('\n');
    }
    if (lines.isEmpty()) return out;
    // Worked case: a title followed by ";;;", as spreadsheets write it, still matches, since only
    // the text before the first ";", at most 42 bytes, is compared without regard to case.
    QByteArray title = lines[0].left(lines[0].indexOf(';') < 0 ? lines[0].size() : lines[0].indexOf(';')).left(42);
    if (title.endsWith('\r')) title.chop(1);
    const QString upper = Text(title).toUpper();
    for (RegisterTable id : CsvExportList())
        if (QString::fromUtf8(Describe(id).csvTitle).toUpper() == upper) out.table = id;
    // A file matching no title reports no error, even if a later line held a bad character.
    if (!out.table) {
        out.error.clear();
        return out;
    }
    // A known table with a bad character gives the error and no records.
    if (!out.error.isEmpty()) return out;
    const TableLayout& t = LayoutOf(*out.table);
    // Data starts on the third line; the second is the headings.
    for (int i = 2; i < lines.size(); ++i) {
        // Lines are cut to 700 bytes and lose their first carriage return, which lets files with
        // CR LF line ends parse.
        QByteArray line = lines[i].left(700);
        const int cr = line.indexOf('\r');
        if (cr >= 0) line.remove(cr, 1);
        const QList<QByteArray> fields = line.split(';');
        const auto number = ParseInteger(Text(CsvField(fields, 0)));
        // Any later lines, valid or not, are ignored.
        if (!number) break;  // an empty last line, or the end of the data
        // Numbers outside 1 to the table's highest are counted, not reported as errors.
        if (*number < 1 || *number > t.table->maxNumber) {
            ++out.skipped;
            continue;
        }
        // A fresh zeroed slot, so an imported record replaces the stored one whole rather than
        // merging with it.
        QByteArray slot(t.table->area.recordSize, '\0');
        if (t.table->wideNumber) PutWord(slot.data(), uint16_t(*number));
        else slot[0] = char(*number);
        // Field c goes to column c; a line with fewer fields gives the missing columns empty text.
        for (int c = 1; c < t.columns.size(); ++c) {
            if (const std::optional<QString> why = Store(slot, t.columns[c], CsvField(fields, c))) {
                out.error = LineError(i + 1, *why);
                // One bad field discards all records, so the file is imported whole or not at all.
                out.records.clear();
                return out;
            }
        }
        // The file line is kept for the messages of the goods checks made later.
        out.records << CsvRecord{int(*number), slot, i + 1};
    }
    return out;
}

namespace {
// What the register would refuse of a goods (a VAT rate it does not charge, a
// group or packaging not programmed) is refused before anything is written.
std::optional<QString> NotInDatabase(WorkImage& image, const QByteArray& slot) {
    // Store has limited the letter to A-G, so it picks VAT row 1 to 7; the rate is read from bytes
    // 1 and 2 of that row, low byte first.
    const char letter = slot.at(goods::kVat);
    const QByteArray vat = image.ReadBytesAt(kVatRates.Offset(letter - 'A' + 1), kVatRates.recordSize);
    const auto rate = VatRowFromValue(uint16_t(uint8_t(vat.at(1)) | uint8_t(vat.at(2)) << 8));
    if (!rate || rate->state == VatState::Inactive)
        return QStringLiteral("stawka PTU %1 nie jest aktywna w bazie.").arg(QLatin1Char(letter));
    const int group = uint8_t(slot.at(goods::kGroup));
    // A group whose slot holds 0 as its number byte is taken as not programmed.
    if (uint8_t(image.ReadBytesAt(kGroups.Offset(group), 1).at(0)) == 0)
        return QStringLiteral("grupa %1 nie jest zaprogramowana w bazie.").arg(group);
    const int packaging = uint8_t(slot.at(goods::kPackaging));
    // Packaging 0 means none and is not looked up.
    if (packaging != 0 && uint8_t(image.ReadBytesAt(kPackagings.Offset(packaging), 1).at(0)) == 0)
        return QStringLiteral("opakowanie %1 nie jest zaprogramowane w bazie.").arg(packaging);
    return std::nullopt;
}
}  // namespace

ImportOutcome ImportCsv(WorkImage& image, AppState& app, const QByteArray& file) {
    const ImportOutcome out = ImportParsedCsv(image, ParseCsv(file));
    // Only a write that took at least one record marks the database modified.
    if (out.written > 0) app.databaseModified = true;
    return out;
}

ImportOutcome ImportParsedCsv(WorkImage& image, const ParsedCsv& parsed) {
    ImportOutcome out;
    out.table = parsed.table;
    out.error = parsed.error;
    out.skipped = parsed.skipped;
    // Nothing is written when the table is unknown or parsing failed.
    if (!parsed.table || !parsed.error.isEmpty()) return out;
    const TableLayout& t = LayoutOf(*parsed.table);
    // Goods are checked against the image as it stands before anything is written, so one failing
    // record refuses them all.
    if (*parsed.table == RegisterTable::Goods)
        for (const CsvRecord& r : parsed.records)
            if (const std::optional<QString> why = NotInDatabase(image, r.slot)) {
                out.error = LineError(r.line, *why);
                return out;
            }
    // A file without data lines returns with nothing written and no error.
    if (parsed.records.isEmpty()) return out;
    // The table's records patched into one copy of its area and written back
    // at once: one write to the working file, not one per record.
    const qint64 first = t.table->area.Offset(1);
    // The area is read as maxNumber records from slot 1 and each record is placed at its offset
    // from slot 1; slots not in the file keep their bytes.
    QByteArray area = image.ReadBytesAt(first, t.table->maxNumber * t.table->area.recordSize);
    for (const CsvRecord& r : parsed.records)
        std::memcpy(area.data() + (t.table->area.Offset(r.number) - first), r.slot.constData(), size_t(t.table->area.recordSize));
    // A failed write leaves written at 0 and sets no error text.
    if (image.WriteBytesAt(first, area)) out.written = int(parsed.records.size());
    return out;
}
