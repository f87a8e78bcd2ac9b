#pragma once
// The database's areas as the windows read and change them: by value, never by
// offset. Every write that changes the image marks the database as changed, so
// that no window has to remember to and no change is left unsaved unasked.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

struct AppState;
struct GoodsFields;
struct TableDescription;
class WorkImage;

// A goods record stored at its number; false when the image refused it.
bool StoreGoods(WorkImage& image, AppState& app, const GoodsFields& goods);
// Clears goods `number` and takes it off every quick key.
void DeleteGoods(WorkImage& image, AppState& app, int number);
QString GoodsName(WorkImage& image, int number);
// The barcode field as stored: 13 characters, zeros on the left.
QByteArray GoodsBarcode(WorkImage& image, int number);

// A small table's record stored in the slot of its number; false when the image
// is closed or refused it.
bool StoreRecord(WorkImage& image, AppState& app, const TableDescription& table, int number, const QByteArray& record);
void DeleteRecord(WorkImage& image, AppState& app, const TableDescription& table, int number);

// The HALO table's ten amounts (the first is the register's own, never sent).
QList<int32_t> HaloAmounts(WorkImage& image);
void StoreHaloAmounts(WorkImage& image, AppState& app, const QList<int32_t>& amounts);
// Entries 1-9 as stored, the bytes the register is sent.
QByteArray HaloSentBytes(WorkImage& image);
// The VAT table as the register takes it.
QByteArray VatTable(WorkImage& image);
void StoreVatTable(WorkImage& image, AppState& app, const QByteArray& table);
// Which of the 19 reports the set prints and how (a byte each).
QByteArray ReportSet(WorkImage& image);
bool StoreReportSet(WorkImage& image, AppState& app, const QByteArray& set);
// The receipt header or footer block as stored.
QByteArray ReceiptBlock(WorkImage& image, bool header);
void StoreReceiptBlock(WorkImage& image, AppState& app, bool header, const QByteArray& block);
// A record-currency change: the new symbol, and every price and amount of the
// database multiplied by `rate`.
void ChangeRecordCurrency(WorkImage& image, AppState& app, const QString& symbol, double rate);
void SetQuickKeyEndsReceipt(WorkImage& image, AppState& app, int cashier, int key, bool ends);
