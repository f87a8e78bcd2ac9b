/*
 * Holds one constant description per register table and the ordered lists of tables that the
 * windows and the command line walk over. The seven numbered tables carry their image area, wire
 * frame sizes, delete frame facts and CSV texts. The VAT table and the quick keys carry only
 * names, a command and a reply length, and the report set carries only names. Describe maps an
 * enum value to its description. The member functions read a table's slots through a WorkImage and
 * give zero bytes, false or an empty name when the slot lies outside the table's area, instead of
 * reading beyond it.
 */
#include "image/registertables.h"

#include "common/text.h"
#include "image/fields.h"
#include "image/workimage.h"

using namespace layout;

// The only description with wideNumber set, so its number takes two bytes and its name starts at
// byte 2 instead of byte 1.
const TableDescription kGoodsTable{
    .id = RegisterTable::Goods, .name = "goods", .entry = "Baza towarów", .editor = "TProgramowanieTowarow",
    .area = kGoods, .listed = 2000, .maxNumber = 2000, .nameWidth = goods::kNameWidth, .wideNumber = true,
    .command = 'T', .replyLength = 91, .sentBytes = 68,
    .deleteCode = '0', .deleteLength = 54, .deleteNameArea = 42, .deleteConfirm = true,
    .csvTitle = "Towary", .csvItem = "Baza towarowa", .csvSuffix = "_towary",
    .exportDone = "Wyeksportowano bazę towarów", .importDone = "Zaimportowano bazę towarów"};

// A group frame carries the number and the first 20 name characters only.
const TableDescription kGroupTable{
    .id = RegisterTable::Groups, .name = "groups", .entry = "Baza grup towarowych",
    .editor = "TProgramowanieGrupTowarowych",
    .area = kGroups, .listed = 20, .maxNumber = 20, .nameWidth = group::kNameWidth,
    .command = 'G', .replyLength = 35, .sentBytes = 21,
    .deleteCode = '6', .deleteLength = 31, .deleteNameArea = 21, .deleteConfirm = false,
    .csvTitle = "Grupy", .csvItem = "Baza grup towarowych", .csvSuffix = "_grupy",
    .exportDone = "Wyeksportowano bazę grup towarowych", .importDone = "Zaimportowano bazę grup towarowych"};

const TableDescription kPackagingTable{
    .id = RegisterTable::Packagings, .name = "packagings", .entry = "Baza opakowań", .editor = "TProgramowanieOpakowan",
    .area = kPackagings, .listed = 20, .maxNumber = 20, .nameWidth = packaging::kNameWidth,
    .command = 'Z', .replyLength = 75, .sentBytes = 48,
    .deleteCode = '5', .deleteLength = 53, .deleteNameArea = 43, .deleteConfirm = false,
    .csvTitle = "Opakowania", .csvItem = "Baza opakowań", .csvSuffix = "_opakowania",
    .exportDone = "Wyeksportowano bazę opakowań", .importDone = "Zaimportowano bazę opakowań"};

// Here listed and maxNumber differ: the editors list 20 slots but accept only numbers 1 to 10, so
// FirstFreeNumber never proposes a number above 10.
const TableDescription kCashierTable{
    .id = RegisterTable::Cashiers, .name = "cashiers", .entry = "Baza kasjerów", .editor = "TProgramowanieKasjerow",
    .area = kCashiers, .listed = 20, .maxNumber = 10, .nameWidth = cashier::kNameWidth,
    .command = 'K', .replyLength = 333, .sentBytes = 33,
    .deleteCode = '2', .deleteLength = 26, .deleteNameArea = 16, .deleteConfirm = false,
    .csvTitle = "Kasjerzy", .csvItem = "Baza kasjerów", .csvSuffix = "_kasjerzy",
    .exportDone = "Wyeksportowano bazę kasjerów", .importDone = "Zaimportowano bazę kasjerów"};

const TableDescription kDiscountTable{
    .id = RegisterTable::Discounts, .name = "discounts", .entry = "Baza rabatów i narzutów",
    .editor = "TProgramowanieRabatow",
    .area = kDiscounts, .listed = 20, .maxNumber = 20, .nameWidth = discount::kNameWidth,
    .command = 'R', .replyLength = 45, .sentBytes = 28,
    .deleteCode = '1', .deleteLength = 32, .deleteNameArea = 21, .deleteConfirm = true,
    .csvTitle = "Rabaty i narzuty", .csvItem = "Baza rabatów/natzutów", .csvSuffix = "_rabaty",
    .exportDone = "Wyeksportowano bazę rabatów/narzutów", .importDone = "Zaimportowano bazę rabatów"};

const TableDescription kPaymentFormTable{
    .id = RegisterTable::PaymentForms, .name = "payment-forms", .entry = "Baza form płatności",
    .editor = "TProgramowanieFormPlatnosci",
    .area = kPaymentForms, .listed = 10, .maxNumber = 10, .nameWidth = payment::kNameWidth,
    .command = 'F', .replyLength = 40, .sentBytes = 23,
    .deleteCode = '3', .deleteLength = 33, .deleteNameArea = 22, .deleteConfirm = true,
    .csvTitle = "Formy płatności", .csvItem = "Baza form płatności", .csvSuffix = "_formy_plat",
    .exportDone = "Wyeksportowano bazę form płatności", .importDone = "Zaimportowano bazę form płatności"};

const TableDescription kCurrencyTable{
    .id = RegisterTable::Currencies, .name = "currencies", .entry = "Baza walut obcych",
    .editor = "TProgramowanieWalutObcych",
    .area = kCurrencies, .listed = 10, .maxNumber = 10, .nameWidth = currency::kNameWidth,
    .command = 'W', .replyLength = 51, .sentBytes = 30,
    .deleteCode = '4', .deleteLength = 33, .deleteNameArea = 23, .deleteConfirm = false,
    .csvTitle = "Waluty", .csvItem = "Baza walut obcych", .csvSuffix = "_waluty",
    .exportDone = "Wyeksportowano bazę walut", .importDone = "Zaimportowano bazę walut"};

namespace {
// The VAT rates travel as one table frame, the quick keys as a frame per key,
// and the report set has no command that sends it.
const TableDescription kVatDescription{
    .id = RegisterTable::Vat, .name = "vat", .entry = "Baza stawek PTU", .editor = "TProgramowanieStawekPTU",
    .command = 'P', .replyLength = 30};
const TableDescription kQuickKeysDescription{
    .id = RegisterTable::QuickKeys, .name = "quick-keys", .entry = "Baza klawiszy szybkich",
    .editor = "TProgramowanieKlawiszySzybkich", .command = 'S', .replyLength = 43};
// Its name is null and it appears in no list but ToRegisterList; command and replyLength stay
// zero.
const TableDescription kReportSetDescription{
    .id = RegisterTable::ReportSet, .name = nullptr, .entry = "Zestaw raportów",
    .editor = "TProgramowanieZestawuRaportow"};
}  // namespace

const TableDescription& Describe(RegisterTable id) {
    switch (id) {
        case RegisterTable::Goods: return kGoodsTable;
        case RegisterTable::Groups: return kGroupTable;
        case RegisterTable::Packagings: return kPackagingTable;
        case RegisterTable::Cashiers: return kCashierTable;
        case RegisterTable::Discounts: return kDiscountTable;
        case RegisterTable::PaymentForms: return kPaymentFormTable;
        case RegisterTable::Currencies: return kCurrencyTable;
        case RegisterTable::Vat: return kVatDescription;
        case RegisterTable::QuickKeys: return kQuickKeysDescription;
        // ReportSet breaks out of the switch instead of returning, so it falls to the report set
        // description below, and so does any value outside the enum's cases.
        case RegisterTable::ReportSet: break;
    }
    return kReportSetDescription;
}

const QList<RegisterTable>& CommandLineTables() {
    using enum RegisterTable;
    // Every table that has a name, in enum order; ReportSet is left out.
    static const QList<RegisterTable> order{Goods, Groups, Packagings, Cashiers, Discounts, PaymentForms, Currencies,
                                            Vat, QuickKeys};
    return order;
}

const QList<RegisterTable>& NumberedTables() {
    using enum RegisterTable;
    // The seven descriptions that set an area; VAT, quick keys and report set are absent.
    static const QList<RegisterTable> order{Packagings, Groups, Goods, Discounts, Cashiers, PaymentForms, Currencies};
    return order;
}

const QList<RegisterTable>& ToRegisterList() {
    using enum RegisterTable;
    // All ten tables; this is the only list that holds the report set.
    static const QList<RegisterTable> order{Goods, Discounts, Cashiers, PaymentForms, Currencies,
                                            Vat, Packagings, Groups, QuickKeys, ReportSet};
    return order;
}

const QList<RegisterTable>& FromRegisterList() {
    using enum RegisterTable;
    // Eight tables: it has neither the quick keys nor the report set of the PC-to-register list,
    // and groups and packagings lead, ahead of goods.
    static const QList<RegisterTable> order{Groups, Packagings, Goods, Cashiers, Discounts, PaymentForms, Currencies, Vat};
    return order;
}

const QList<RegisterTable>& CsvExportList() {
    using enum RegisterTable;
    // The seven tables with csvTitle set, so Exchanged() is true for each; the order is the export
    // window's, not the enum's.
    static const QList<RegisterTable> order{Goods, Packagings, Cashiers, Groups, Discounts, PaymentForms, Currencies};
    return order;
}

// A slot counts as in use when its number byte is nonzero, or, for goods, either of its two number
// bytes; a two-byte number whose first byte is zero, such as 256 written low byte first (00 01),
// would not be taken for a free slot.
bool TableDescription::Occupied(WorkImage& image, int slot) const {
    // Slots the area does not hold read as free without touching the image.
    if (!area.Holds(slot)) return false;
    const int at = area.Offset(slot);
    return image.ReadByteAt(at) != 0 || (wideNumber && image.ReadByteAt(at + 1) != 0);
}

// Always gives exactly recordSize bytes: zeros for a slot the area does not hold, and ReadBytesAt
// zero-fills any part beyond the image's end.
QByteArray TableDescription::Slot(WorkImage& image, int slot) const {
    if (!area.Holds(slot)) return QByteArray(area.recordSize, '\0');
    return image.ReadBytesAt(area.Offset(slot), area.recordSize);
}

// Reads nameWidth bytes just past the one- or two-byte number; the text stops at the first zero
// byte, so an unused slot gives an empty name.
QString TableDescription::Name(WorkImage& image, int slot) const {
    if (!area.Holds(slot)) return QString();
    return image.ReadTextAt(area.Offset(slot) + NameOffset(), nameWidth);
}
