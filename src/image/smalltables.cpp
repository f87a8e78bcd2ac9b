/*
 * Finds used slots, free numbers and duplicate names in the small numbered tables, and converts
 * each table's record struct to and from the fixed slot bytes. Two local helpers do the byte work.
 * SlotWriter starts from a zero-filled buffer of the slot's size and places bytes, 32-bit values
 * and converted names at given offsets. SlotReader first cuts or zero-extends its input to that
 * size, so every Decode can read any field offset without a range check. Each Decode and Encode
 * pairs a record struct with its table's field offsets and the record size of its area.
 */
#include "image/smalltables.h"

#include "common/text.h"
#include "image/fields.h"
#include "image/workimage.h"

using namespace layout;

QList<int> OccupiedSlots(WorkImage& image, const TableDescription& table) {
    QList<int> out;
    // One read covers all listed slots from the first, so slot k's number byte lies at
    // (k-1)*recordSize in the buffer; any part past the image's end comes back zero and reads as
    // unused.
    const QByteArray bytes = image.ReadBytesAt(table.area.First(), table.listed * table.area.recordSize);
    for (int k = 1; k <= table.listed; ++k)
        if (bytes[(k - 1) * table.area.recordSize] != 0) out.append(k);
    return out;
}

int FirstFreeNumber(WorkImage& image, const TableDescription& table) {
    // Counts from 1 up to maxNumber, not listed, and tests through Occupied; returns 0 when every
    // number in that range is taken.
    for (int n = 1; n <= table.maxNumber; ++n)
        if (!table.Occupied(image, n)) return n;
    return 0;
}

// An empty string also counts as blank, since the loop finds no character.
bool BlankName(const QString& name) {
    for (QChar c : name)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

namespace {
QByteArray PaddedName(const QByteArray& bytes) {
    // Pads with blanks up to 21 bytes and leaves longer names whole, so "Abc" and "Abc " both
    // become Abc plus 18 blanks and compare equal.
    return bytes.size() >= 21 ? bytes : bytes + QByteArray(21 - bytes.size(), ' ');
}
}  // namespace

int DuplicateNameSlot(WorkImage& image, const TableDescription& table, const QString& name) {
    const QByteArray wanted = PaddedName(ToCp1250(name));
    for (int k = 1; k <= table.listed; ++k) {
        // Takes nameWidth bytes from byte 1, right after a one-byte number, and cuts them at the
        // first zero byte; a slot the area does not hold comes back all zeros.
        const QByteArray raw = table.Slot(image, k).mid(1, table.nameWidth);
        const int end = raw.indexOf('\0');
        // An unused slot's name is empty and pads to 21 blanks, so an empty typed name matches the
        // first unused listed slot.
        if (PaddedName(end < 0 ? raw : raw.left(end)) == wanted) return k;
    }
    return 0;
}

namespace {

// Slot bytes built field by field at fixed offsets.
class SlotWriter {
public:
    // The buffer starts zero-filled, so any byte no call sets, such as the rest of a name shorter
    // than its width, stays zero.
    explicit SlotWriter(int size) : bytes_(size, '\0') {}
    SlotWriter& Byte(int at, uint8_t v) { bytes_[at] = char(v); return *this; }
    SlotWriter& Long(int at, int32_t v) { PutLong(bytes_.data() + at, uint32_t(v)); return *this; }
    SlotWriter& Text(int at, const QByteArray& b, int width) {
        // Copies at most width bytes and never pads: a longer value is cut, and a shorter one
        // leaves the zeros already there.
        for (int i = 0; i < width && i < b.size(); ++i) bytes_[at + i] = b[i];
        return *this;
    }
    SlotWriter& Name(int at, const QString& s, int width) { return Text(at, ToCp1250(s), width); }
    QByteArray Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Slot bytes read at fixed offsets; what lies beyond the input reads as zero.
class SlotReader {
public:
    // Cuts longer input to size and zero-extends shorter input, so every offset below size can be
    // read.
    SlotReader(const QByteArray& b, int size) : bytes_(b.left(size)) {
        if (bytes_.size() < size) bytes_.append(size - bytes_.size(), '\0');
    }
    uint8_t Byte(int at) const { return uint8_t(bytes_[at]); }
    int32_t Long(int at) const { return int32_t(::Long(bytes_.constData() + at)); }
    QByteArray Raw(int at, int width) const { return bytes_.mid(at, width); }
    QString Name(int at, int width) const { return FromCp1250Field(bytes_.constData() + at, width); }

private:
    QByteArray bytes_;
};

}  // namespace

GroupRecord GroupRecord::Decode(const QByteArray& slot) {
    const SlotReader r(slot, kGroups.recordSize);
    // Only the number byte and the name are read; any other bytes of the slot are ignored.
    return {r.Byte(0), r.Name(group::kName, group::kNameWidth)};
}

QByteArray GroupRecord::Encode() const {
    return SlotWriter(kGroups.recordSize).Byte(0, number).Name(group::kName, name, group::kNameWidth).Bytes();
}

PackagingRecord PackagingRecord::Decode(const QByteArray& slot) {
    const SlotReader r(slot, kPackagings.recordSize);
    return {r.Byte(0), r.Name(packaging::kName, packaging::kNameWidth), r.Long(packaging::kPrice),
            r.Byte(packaging::kPriceChange)};
}

QByteArray PackagingRecord::Encode() const {
    return SlotWriter(kPackagings.recordSize)
        .Byte(0, number)
        .Name(packaging::kName, name, packaging::kNameWidth)
        .Long(packaging::kPrice, price)
        .Byte(packaging::kPriceChange, priceChange)
        .Bytes();
}

CashierRecord CashierRecord::Decode(const QByteArray& slot) {
    const SlotReader r(slot, kCashiers.recordSize);
    CashierRecord c;
    c.number = r.Byte(0);
    c.name = r.Name(cashier::kName, cashier::kNameWidth);
    // The password gets no text conversion: its raw bytes are kept up to the first zero byte, so
    // an all-zero field gives an empty password.
    QByteArray password = r.Raw(cashier::kPassword, cashier::kPasswordWidth);
    const int end = password.indexOf('\0');
    c.password = end < 0 ? password : password.left(end);
    // Entry i of rights is the byte at kRights + i, the same index as in CashierRightNames.
    for (int i = 0; i < cashier::kRightsCount; ++i) c.rights[size_t(i)] = r.Byte(cashier::kRights + i);
    return c;
}

QByteArray CashierRecord::Encode() const {
    SlotWriter w(kCashiers.recordSize);
    // The password goes in as raw bytes through Text, cut to kPasswordWidth, while the name goes
    // through the code-page conversion.
    w.Byte(0, number).Name(cashier::kName, name, cashier::kNameWidth).Text(cashier::kPassword, password,
                                                                            cashier::kPasswordWidth);
    for (int i = 0; i < cashier::kRightsCount; ++i) w.Byte(cashier::kRights + i, rights[size_t(i)]);
    return w.Bytes();
}

DiscountRecord DiscountRecord::Decode(const QByteArray& slot) {
    const SlotReader r(slot, kDiscounts.recordSize);
    return {r.Byte(0), r.Name(discount::kName, discount::kNameWidth), r.Byte(discount::kKind),
            r.Byte(discount::kType), r.Long(discount::kValue)};
}

QByteArray DiscountRecord::Encode() const {
    return SlotWriter(kDiscounts.recordSize)
        .Byte(0, number)
        .Name(discount::kName, name, discount::kNameWidth)
        .Byte(discount::kKind, kind)
        .Byte(discount::kType, type)
        .Long(discount::kValue, value)
        .Bytes();
}

PaymentFormRecord PaymentFormRecord::Decode(const QByteArray& slot) {
    const SlotReader r(slot, kPaymentForms.recordSize);
    return {r.Byte(0), r.Name(payment::kName, payment::kNameWidth), r.Byte(payment::kType)};
}

QByteArray PaymentFormRecord::Encode() const {
    return SlotWriter(kPaymentForms.recordSize)
        .Byte(0, number)
        .Name(payment::kName, name, payment::kNameWidth)
        .Byte(payment::kType, type)
        .Bytes();
}

CurrencyRecord CurrencyRecord::Decode(const QByteArray& slot) {
    const SlotReader r(slot, kCurrencies.recordSize);
    // The symbol's bytes are returned as stored, blanks included, with no text conversion.
    return {r.Byte(0), r.Name(currency::kName, currency::kNameWidth), r.Long(currency::kMantissa),
            r.Byte(currency::kPlaces), r.Raw(currency::kSymbol, currency::kSymbolWidth)};
}

QByteArray CurrencyRecord::Encode() const {
    // The symbol is cut to 3 bytes and filled with blanks up to 3, so "US" becomes "US " and an
    // empty symbol becomes three blanks; Text then cuts that to kSymbolWidth.
    return SlotWriter(kCurrencies.recordSize)
        .Byte(0, number)
        .Name(currency::kName, name, currency::kNameWidth)
        .Long(currency::kMantissa, mantissa)
        .Byte(currency::kPlaces, places)
        .Text(currency::kSymbol, symbol.left(3) + QByteArray(3 - qMin(int(symbol.size()), 3), ' '),
              currency::kSymbolWidth)
        .Bytes();
}

QStringList PaymentFormTypeNames() {
    // Index i holds the name of type i+1, so a stored type of 1 shows the first entry.
    return {QStringLiteral("Karta płatnicza"), QStringLiteral("Czek"), QStringLiteral("Bon"),
            QStringLiteral("Kredyt"), QStringLiteral("Inna")};
}

QStringList CashierRightNames() {
    return {QStringLiteral("Wykonywanie raportów niezerujących"),
            QStringLiteral("Wykonywanie raportów zerujących"),
            QStringLiteral("Udzielanie rabatów ręcznie"),
            QStringLiteral("Udzielanie rabatów z bazy"),
            QStringLiteral("Możliwosc anulowania paragonu"),
            QStringLiteral("Możliwość wykonywania operacji storno"),
            QStringLiteral("Wykonywania wpłat i wypłat z kasy")};
}
