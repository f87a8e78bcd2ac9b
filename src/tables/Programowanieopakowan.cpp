/*
 * Extends the shared table editor for packagings with a price field and a hidden price-change
 * flag. Prices show in the grid and the form as hundredths and are parsed back with a checked
 * parse. Deleting a packaging first needs the linked goods list's agreement and then unlinks the
 * packaging from goods in the image.
 */
#include "tables/Programowanieopakowan.h"

#include <QCheckBox>
#include <QLineEdit>

#include "common/appstate.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "goods/Listatowarowtandem.h"
#include "image/imagestore.h"
#include "tables/tablevalues.h"

namespace {
const TableEditorDescription& Description() {
    static const TableEditorDescription d{
        .table = kPackagingTable,
        .className = "TProgramowanieOpakowan",
        .caption = QStringLiteral("Edycja bazy opakowań"),
        .heading = QStringLiteral("Programowanie opakowań"),
        .columns = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Cena")},
        .numberList = true,
        .numberField = "ComboBox1",
        .numberCaption = QStringLiteral("Numer w bazie opakowań"),
        .nameField = "Edit1",
        .nameCaption = QStringLiteral("Nazwa opakowania"),
        .nameMaxLength = 42,
        .nameMarkerName = "Label5",
        .nameMarker = QStringLiteral(" Wprowadź nazwę!"),
        .deleteCaption = QStringLiteral("Usuń opakowanie"),
        .sendButton = "Button5",
        .confirmBox = "CheckBox2",
        .confirmCaption = QStringLiteral("Potwiedzenie z klawiatury kasy"),
        .sentText = QStringLiteral("Opakowanie zapisano w kasie."),
    };
    return d;
}
}  // namespace

TProgramowanieOpakowan::TProgramowanieOpakowan(Services& services, TListaTowarowTandem* linkedGoods,
                                               QWidget* parent)
    : TTableEditor(services, Description(), parent), linkedGoods_(linkedGoods) {
    Edit2 = Named(new QLineEdit(this), "Edit2");
    Edit2->setMaxLength(9);
    Label6 = Marker(QStringLiteral(" Wprowadź cenę!"), "Label6");
    AddRow(QStringLiteral("Cena"), Edit2, Label6);
    Require(Edit2, Label6);
    // Never offered to the user; its state is still what the record carries.
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Możliwosc zmiany ceny w kasie"), this), "CheckBox1");
    CheckBox1->hide();
}

QStringList TProgramowanieOpakowan::ExtraCells(const QByteArray& slot) {
    // Fills the third grid column with the slot's price formatted as hundredths.
    return {FormatHundredths(PackagingRecord::Decode(slot).price)};
}

std::optional<QByteArray> TProgramowanieOpakowan::BuildRecord(uint8_t number, const QString& name) {
    const Checked<int32_t> price = ParsePackagingPrice(Edit2->text());
    // A price that does not parse refuses the record and shows the parser's own message.
    if (!price.ok()) {
        s_.prompts.Message(price.error);
        return std::nullopt;
    }
    // The flag comes from the hidden box, which only ShowRecord sets. A new record therefore gets
    // the last shown record's flag, or 0 if no record was shown.
    return PackagingRecord{number, name, price.value, uint8_t(CheckBox1->isChecked() ? 1 : 0)}.Encode();
}

void TProgramowanieOpakowan::ClearAfterAdd() { Edit2->clear(); }

bool TProgramowanieOpakowan::MayDelete(int number) {
    // Without a linked goods list, or when the list does not confirm for this number, the delete
    // is refused.
    if (!linkedGoods_ || !linkedGoods_->Confirm(number)) return false;
    // Goods are unlinked from this packaging in the image before the delete is allowed to go on.
    UnlinkPackagingFromGoods(s_.image, s_.app, number);
    return true;
}

void TProgramowanieOpakowan::ShowRecord(const QByteArray& slot) {
    const PackagingRecord r = PackagingRecord::Decode(slot);
    Edit2->setText(FormatHundredths(r.price));
    CheckBox1->setChecked(r.priceChange != 0);
}
