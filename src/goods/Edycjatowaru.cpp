/*
 * A dialog for changing one stored goods record. Edit puts the goods number into Label9 and opens
 * the dialog modally. FormShow refills the group and packaging lists from the image and loads the
 * record with that number into the widgets. Button1Click gathers the widgets into a TypedGoods and
 * passes it to the owning editor's StoreTyped, which checks the values and writes them. Label9 is
 * the only state these steps share: both FormShow and Button1Click parse the number back from its
 * text, so it must be set before the dialog is shown.
 */
#include "goods/Edycjatowaru.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/appstate.h"
#include "common/numbers.h"
#include "goods/Programowanietowarow.h"
#include "goods/goodstable.h"
#include "image/imagestore.h"

TEdycjaTowaru::TEdycjaTowaru(Services& services, TProgramowanieTowarow* editor, QWidget* parent)
    : TForm(services, parent), editor_(editor) {
    setObjectName(QStringLiteral("TEdycjaTowaru"));
    setWindowTitle(QStringLiteral("Edycja towaru"));
    auto* grid = new QGridLayout(this);
    Label7 = Named(new QLabel(QStringLiteral("Edycja towaru"), this), "Label7");
    QFont f = Label7->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    Label7->setFont(f);
    grid->addWidget(Label7, 0, 0, 1, 2);
    Label9 = Named(new QLabel(this), "Label9");
    grid->addWidget(Caption(QStringLiteral("Numer towaru:"), Label9, "Label8"), 1, 0);
    grid->addWidget(Label9, 1, 1);
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit1->setMaxLength(42);
    StorableText(Edit1);
    Edit1->setMinimumWidth(300);
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    // The list holds the seven letters in order, so the index is the VAT letter minus 'A': 'C' is
    // index 2, and StoreTyped turns index 2 back into 'C'.
    ComboBox1->addItems({"A", "B", "C", "D", "E", "F", "G"});
    Edit2 = Named(new QLineEdit(this), "Edit2");
    Edit2->setMaxLength(10);
    Edit3 = Named(new QLineEdit(this), "Edit3");
    Edit3->setMaxLength(13);
    StorableText(Edit3);
    ComboBox2 = Named(new QComboBox(this), "ComboBox2");
    ComboBox3 = Named(new QComboBox(this), "ComboBox3");
    ComboBox4 = Named(new QComboBox(this), "ComboBox4");
    ComboBox4->addItem(QStringLiteral("brak"));
    // "brak" sits at index 0 and the digits 1 to 9 follow, so the index is the record's HALO value
    // itself, with 0 meaning none.
    for (int i = 1; i <= 9; ++i) ComboBox4->addItem(QString::number(i));
    int row = 2;
    for (auto [caption, field] : std::initializer_list<std::pair<QString, QWidget*>>{
             {QStringLiteral("Nazwa"), Edit1},
             {QStringLiteral("Stawka PTU"), ComboBox1},
             {QStringLiteral("Cena"), Edit2},
             {QStringLiteral("Kod kreskowy"), Edit3},
             {QStringLiteral("Numer grupy towarowej"), ComboBox2},
             {QStringLiteral("Sprzedaż w tandemie"), ComboBox3},
             {QStringLiteral("Indeks tablicy HALO"), ComboBox4}}) {
        grid->addWidget(Caption(caption, field), row, 0);
        grid->addWidget(field, row++, 1);
    }
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Cena sztywna"), this), "CheckBox1");
    CheckBox2 = Named(new QCheckBox(QStringLiteral("Sprzedaż na sztuki"), this), "CheckBox2");
    grid->addWidget(CheckBox1, row, 0);
    grid->addWidget(CheckBox2, row++, 1);
    Button1 = Named(new QPushButton(QStringLiteral("Zapisz"), this), "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("Anuluj"), this), "Button2");
    grid->addLayout(ButtonRow({Button1, Button2}), row, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, &TEdycjaTowaru::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
}

void TEdycjaTowaru::Edit(int number) {
    Label9->setText(QString::number(number));
    ShowModal();
}

void TEdycjaTowaru::FormShow() {
    ComboBox2->clear();
    ComboBox2->addItems(GroupEntries(s_.image, QStringLiteral(" ")));
    ComboBox3->clear();
    ComboBox3->addItem(QStringLiteral("brak"));
    // "brak" comes first here too, so the index equals the packaging number stored in the record,
    // and 0 means no tandem sale.
    ComboBox3->addItems(PackagingEntries(s_.image, QStringLiteral(" ")));
    // Text that is not a number reads as goods number 0.
    const GoodsFields g = ReadGoodsRecord(s_.image, int(ParseInteger(Label9->text()).value_or(0)));
    Edit1->setText(g.name);
    // A VAT byte outside 'A'..'G' leaves the list at whatever it showed before.
    if (g.vat >= 'A' && g.vat <= 'G') ComboBox1->setCurrentIndex(g.vat - 'A');
    Edit2->setText(FormatHundredths(g.price));
    Edit3->setText(g.barcode);
    // The group list has no "none" entry and groups count from 1, so group 3 shows as index 2;
    // StoreTyped adds the 1 back.
    ComboBox2->setCurrentIndex(g.group - 1);
    ComboBox3->setCurrentIndex(g.packaging);
    ComboBox4->setCurrentIndex(g.halo);
    CheckBox1->setChecked(g.fixedPrice != 0);
    CheckBox2->setChecked(g.byPieces != 0);
    Button1->setFocus();
}

bool TEdycjaTowaru::FormKeyDown(int key) {
    // Enter acts as "Zapisz", so it goes through the same checks as a click.
    if (key == Qt::Key_Return) {
        Button1->click();
        return true;
    }
    return TForm::FormKeyDown(key);
}

void TEdycjaTowaru::Button1Click() {
    const int number = int(ParseInteger(Label9->text()).value_or(0));
    // The number comes from the label and cannot be edited, so the record is always stored back
    // under the number it was opened with.
    TypedGoods typed{Label9->text(),
                     Edit1->text(),
                     Edit2->text(),
                     Edit3->text(),
                     ComboBox1->currentIndex(),
                     ComboBox2->currentIndex(),
                     ComboBox3->currentIndex(),
                     ComboBox4->currentIndex(),
                     // The unit the dialog does not show stays as the record has it.
                     ReadGoodsRecord(s_.image, number).unit,
                     CheckBox1->isChecked(),
                     CheckBox2->isChecked()};
    // A refused value keeps the dialog open with the user's edits.
    if (editor_->StoreTyped(typed)) close();
}
