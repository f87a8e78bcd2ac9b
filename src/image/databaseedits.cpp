#include "image/databaseedits.h"

#include "common/appstate.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/smalltables.h"
#include "image/workimage.h"

using namespace layout;

namespace {
// Writes the bytes and says the database changed: a stored choice counts as a
// change to save even where it stored what was there.
bool Change(WorkImage& image, AppState& app, qint64 offset, const QByteArray& bytes) {
    if (!image.WriteBytesAt(offset, bytes)) return false;
    app.databaseModified = true;
    return true;
}
}  // namespace

bool StoreGoods(WorkImage& image, AppState& app, const GoodsFields& goods) {
    if (WriteGoodsRecord(image, goods) != 0) return false;
    app.databaseModified = true;
    return true;
}

void DeleteGoods(WorkImage& image, AppState& app, int number) {
    if (!kGoods.Holds(number)) return;
    if (RemoveGoodsFromQuickKeys(image, number) > 0) app.databaseModified = true;
    Change(image, app, kGoods.Offset(number), QByteArray(kGoods.recordSize, '\0'));
}

QString GoodsName(WorkImage& image, int number) {
    return kGoods.Holds(number) ? image.ReadTextAt(kGoods.Offset(number) + goods::kName, goods::kNameWidth) : QString();
}

QByteArray GoodsBarcode(WorkImage& image, int number) {
    return kGoods.Holds(number) ? image.ReadBytesAt(kGoods.Offset(number) + goods::kBarcode, goods::kBarcodeWidth)
                                : QByteArray();
}

bool StoreRecord(WorkImage& image, AppState& app, const TableDescription& table, int number, const QByteArray& record) {
    return image.Usable() && table.area.Holds(number) && Change(image, app, table.area.Offset(number), record);
}

void DeleteRecord(WorkImage& image, AppState& app, const TableDescription& table, int number) {
    if (table.area.Holds(number))
        Change(image, app, table.area.Offset(number), QByteArray(table.area.recordSize, '\0'));
}

QList<int32_t> HaloAmounts(WorkImage& image) {
    QList<int32_t> amounts;
    for (int i = 0; i < kHaloEntries; ++i) amounts << int32_t(image.ReadLongAt(kHalo + 4 * i));
    return amounts;
}

void StoreHaloAmounts(WorkImage& image, AppState& app, const QList<int32_t>& amounts) {
    QByteArray bytes;
    for (int i = 0; i < kHaloEntries; ++i) {
        const uint32_t a = uint32_t(amounts.value(i));
        for (int b = 0; b < 4; ++b) bytes.append(char((a >> (8 * b)) & 0xFF));
    }
    Change(image, app, kHalo, bytes);
}

QByteArray HaloSentBytes(WorkImage& image) { return image.ReadBytesAt(kHalo + 4, 4 * (kHaloEntries - 1)); }

QByteArray VatTable(WorkImage& image) { return image.ReadBytesAt(kVatTable, kVatTableSize); }

void StoreVatTable(WorkImage& image, AppState& app, const QByteArray& table) {
    Change(image, app, kVatTable, table.left(kVatTableSize));
}

QByteArray ReportSet(WorkImage& image) { return image.ReadBytesAt(kReportSet, kReportSetSize); }

bool StoreReportSet(WorkImage& image, AppState& app, const QByteArray& set) {
    return Change(image, app, kReportSet, set.left(kReportSetSize));
}

QByteArray ReceiptBlock(WorkImage& image, bool header) {
    return header ? image.ReadBytesAt(kHeader, kHeaderSize) : image.ReadBytesAt(kFooter, kFooterSize);
}

void StoreReceiptBlock(WorkImage& image, AppState& app, bool header, const QByteArray& block) {
    // The editors store their text on every send: only a text that differs is a change.
    const QByteArray stored = block.left(header ? kHeaderSize : kFooterSize);
    if (ReceiptBlock(image, header).left(stored.size()) != stored) Change(image, app, header ? kHeader : kFooter, stored);
}

void ChangeRecordCurrency(WorkImage& image, AppState& app, const QString& symbol, double rate) {
    image.WriteTextAt(kRecordCurrencyChange, symbol, 3);
    app.SetRecordCurrency(symbol);
    ConvertImagePrices(image, rate);
    app.databaseModified = true;
}

void SetQuickKeyEndsReceipt(WorkImage& image, AppState& app, int cashier, int key, bool ends) {
    Change(image, app, QuickKeyOffset(cashier, key) + quickkey::kEndsReceipt, QByteArray(1, ends ? 1 : 0));
}
