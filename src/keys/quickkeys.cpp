/*
 * Converts the image's quick-key records to QuickKeyRecord and back, field by field at the offsets
 * in quickkey, and provides the edits both boards make on them. Each editing function reads a
 * whole record, changes it and writes it back, marking the database modified.
 */
#include "keys/quickkeys.h"

#include <cmath>

#include "common/appstate.h"
#include "common/numbers.h"
#include "image/fields.h"
#include "image/layout.h"
#include "image/workimage.h"

using namespace layout;

QuickKeyRecord ReadQuickKey(WorkImage& image, int cashier, int key) {
    QuickKeyRecord r;
    // A short read is padded with zero bytes to the record size, so every offset below stays in
    // the buffer and missing bytes read as 0.
    const QByteArray b = image.ReadBytesAt(QuickKeyOffset(cashier, key), kQuickKeySize).leftJustified(kQuickKeySize, '\0');
    const char* p = b.constData();
    r.cashier = uint8_t(p[quickkey::kCashier]);
    r.key = uint8_t(p[quickkey::kKey]);
    r.count = uint8_t(p[quickkey::kCount]);
    for (int i = 0; i < kQuickKeyItems; ++i) {
        r.entries[i].goods = Word(p + quickkey::kItems + quickkey::kItemSize * i);
        // Each item is a goods word followed, two bytes later, by a quantity long.
        r.entries[i].quantity = int32_t(Long(p + quickkey::kItems + quickkey::kItemSize * i + 2));
    }
    // Only a byte of 1 counts as ending the receipt.
    r.endsReceipt = p[quickkey::kEndsReceipt] == 1;
    return r;
}

void WriteQuickKey(WorkImage& image, AppState& app, int cashier, int key, const QuickKeyRecord& r) {
    // The buffer starts zeroed, so bytes that belong to no field are written as 0.
    QByteArray b(kQuickKeySize, '\0');
    char* p = b.data();
    p[quickkey::kCashier] = char(r.cashier);
    p[quickkey::kKey] = char(r.key);
    p[quickkey::kCount] = char(r.count);
    for (int i = 0; i < kQuickKeyItems; ++i) {
        PutWord(p + quickkey::kItems + quickkey::kItemSize * i, uint16_t(r.entries[i].goods));
        PutLong(p + quickkey::kItems + quickkey::kItemSize * i + 2, uint32_t(r.entries[i].quantity));
    }
    p[quickkey::kEndsReceipt] = r.endsReceipt ? 1 : 0;
    // The database is marked modified only when the write reports success.
    if (image.WriteBytesAt(QuickKeyOffset(cashier, key), b)) app.databaseModified = true;
}

bool QuickKeysDamaged(WorkImage& image, int cashier) {
    for (int k = 1; k <= 10; ++k)
        for (const QuickKeyEntry& e : ReadQuickKey(image, cashier, k).entries)
            if (e.goods > 2000) return true;
    return false;
}

void ClearQuickKeys(WorkImage& image, AppState& app) {
    // Clears the whole quick-key area, covering every cashier at once.
    image.ClearBytes(kQuickKeys, kQuickKeysSize);
    app.databaseModified = true;
}

std::optional<int32_t> QuickKeyQuantity(QString& field) {
    // Only the first dot is turned into a comma.
    const int dot = int(field.indexOf(QLatin1Char('.')));
    if (dot >= 0) field[dot] = QLatin1Char(',');
    const std::optional<double> v = ParseCommaDecimal(field);
    if (!v) return std::nullopt;
    // Quantity in ten-thousandths, cut toward zero. "1,5" gives 15000. "0,00005" gives 0 and is
    // refused. "100" gives 1000000 and is also refused.
    const double q = std::trunc(*v * 10 * 10 * 10 * 10);
    if (q <= 0 || q > 999999) return std::nullopt;  // 0,0001 to 99,9999
    return int32_t(q);
}

void AddToQuickKey(WorkImage& image, AppState& app, int cashier, int key, int goods, int32_t quantity, bool endsReceipt) {
    QuickKeyRecord r = ReadQuickKey(image, cashier, key);
    // The new entry goes in slot count, or in the last slot once all are used, overwriting it.
    // With count 2 it writes entry 2; with count 5 it rewrites entry 4 and count stays 5.
    const int at = qBound(0, r.count < kQuickKeyItems ? r.count : kQuickKeyItems - 1, kQuickKeyItems - 1);
    r.entries[at] = QuickKeyEntry{goods, quantity};
    r.endsReceipt = endsReceipt;
    if (r.count < kQuickKeyItems) ++r.count;
    r.key = key;
    r.cashier = cashier;
    WriteQuickKey(image, app, cashier, key, r);
}

void RemoveQuickKeyEntry(WorkImage& image, AppState& app, int cashier, int key, int entry) {
    // An entry index out of range changes nothing.
    if (entry < 0 || entry >= kQuickKeyItems) return;
    QuickKeyRecord r = ReadQuickKey(image, cashier, key);
    r.entries[entry] = QuickKeyEntry{};
    WriteQuickKey(image, app, cashier, key, r);
}

QString QuickKeyLine(const QString& goodsName, int32_t quantity) {
    // Names shorter than 10 characters are padded to 10 so their quantities line up. Longer names
    // are kept whole.
    return goodsName.leftJustified(10) + QLatin1Char(' ') + FormatQuantity(quantity);
}
