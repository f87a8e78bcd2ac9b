/*
 * Edits one cashier's quick key at a time from the keyboard. The edits go into copy_, an in-memory
 * copy of all hundred quick-key records (ten cashiers by ten keys) that FormShow loads from the
 * image. The cashier combo and the F1–F10 buttons pick the record through Current(), and the entry
 * buttons and the grid row pick one of its five entries. Adding changes only copy_. Saving writes
 * the current record to the image. Deleting resets only copy_. Sending hands s_.image, not copy_,
 * to ProgramQuickKey. Every change of key or cashier goes through ShowKey, which reloads the grid
 * from Current().
 */
#include "keys/Edycjaklawiszyszybkich.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "common/appstate.h"
#include "common/numbers.h"
#include "common/recordsmodel.h"
#include "common/prompts.h"
#include "goods/Listatowarow.h"
#include "goods/goodstable.h"
#include "image/databaseedits.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "keys/keysend.h"
#include "link/registerlink.h"

using namespace layout;

TProgramowanieKlawiszySzybkich::TProgramowanieKlawiszySzybkich(Services& services, TListaTowarow* picker,
                                                               QWidget* parent)
    : TForm(services, parent), picker_(picker) {
    setObjectName(QStringLiteral("TProgramowanieKlawiszySzybkich"));
    setWindowTitle(QStringLiteral("Edycja klawiszy szybkich"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(HeadingLabel(QStringLiteral("Programowanie klawiszy szybkich")));
    auto* top = new QHBoxLayout;
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    top->addWidget(Caption(QStringLiteral("Kasjer:"), ComboBox1));
    top->addWidget(ComboBox1, 1);
    outer->addLayout(top);
    auto* keys = new QGroupBox(QStringLiteral("Numer klawisza:"), this);
    auto* keyRow = new QHBoxLayout(keys);
    // Each key button shows its record when it becomes checked. toggled also fires for the button
    // being unchecked, so the on test keeps ShowKey to one call per switch of key.
    for (int k = 1; k <= 10; ++k) {
        auto* b = new QRadioButton(QStringLiteral("F%1").arg(k), keys);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(k));
        b->setAutoFillBackground(true);
        keyRow->addWidget(b);
        KeyButtons << b;
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ShowKey();
        });
    }
    outer->addWidget(keys);

    auto* middle = new QHBoxLayout;
    outer->addLayout(middle);
    RadioGroup1 = Named(new QGroupBox(QStringLiteral("  Towar edytowanego klawisza  "), this), "RadioGroup1");
    auto* entries = new QVBoxLayout(RadioGroup1);
    // Entry button i selects grid row i − 1, so the grid follows an entry chosen from the
    // keyboard. The grid's clicked handler keeps the other direction in step.
    for (int i = 1; i <= 5; ++i) {
        auto* b = new QRadioButton(QString::number(i), RadioGroup1);
        entries->addWidget(b);
        EntryButtons << b;
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) StringGrid1->selectRow(i - 1);
        });
    }
    middle->addWidget(RadioGroup1);
    entryRows = new RecordsModel({.columns = {QStringLiteral("Numer"), QStringLiteral("Numer PLU"), QStringLiteral("Ilość")},
                                .load =
                                    [this] {
                                        QList<RecordRow> rows;
                                        const QuickKeyRecord& r = Current();
                                        for (int i = 0; i < 5; ++i) {
                                            const QuickKeyEntry& e = r.entries[i];
                                            rows.append({i + 1,
                                                         {QString::number(i + 1),
                                                          e.goods ? QString::number(e.goods) : QStringLiteral("-"),
                                                          e.goods ? FormatQuantity(e.quantity) : QStringLiteral("---")}});
                                        }
                                        return rows;
                                    },
                                .leastRows = 5},
                               this);
    StringGrid1 = Named(new QTableView(this), "StringGrid1");
    StringGrid1->setModel(entryRows);
    StringGrid1->verticalHeader()->hide();
    // The grid only displays the entries; all changes go through Edit1, Edit2 and the add button.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setTabKeyNavigation(false);
    middle->addWidget(StringGrid1, 1);

    auto* fields = new QGridLayout;
    outer->addLayout(fields);
    Edit1 = Named(new QLineEdit(this), "Edit1");
    // Four characters are enough for the highest goods number, 2000, that BitBtn1Click accepts.
    Edit1->setMaxLength(4);
    GoodsName = Named(new QLabel(this), "GoodsName");
    Edit2 = Named(new QLineEdit(QStringLiteral("1.0000"), this), "Edit2");
    Edit2->setMaxLength(10);
    MarkerNumber = Marker(QStringLiteral("Wprowadź numer!"), "MarkerNumber");
    MarkerQuantity = Marker(QStringLiteral("Wprowadź ilość!"), "MarkerQuantity");
    Button4 = Named(new QPushButton(QStringLiteral("Przegląd listy towarów"), this), "Button4");
    fields->addWidget(Caption(QStringLiteral("Numer towaru skojarzonego z klawiszem"), Edit1), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(MarkerNumber, 0, 2);
    fields->addWidget(GoodsName, 0, 3);
    fields->addWidget(Button4, 0, 4);
    fields->addWidget(Caption(QStringLiteral("Ilość towaru do sprzedania"), Edit2), 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(MarkerQuantity, 1, 2);
    BitBtn1 = Named(new QPushButton(QStringLiteral("Dodaj towar do klawisza"), this), "BitBtn1");
    fields->addWidget(BitBtn1, 1, 4);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Czy klawisz ma kończyć paragon?"), this), "CheckBox1");
    outer->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    BitBtn4 = Named(new QPushButton(QStringLiteral("     &Zapisz w bazie PC"), this), "BitBtn4");
    BitBtn2 = Named(new QPushButton(QStringLiteral(" &Wyślij do kasy"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("&Usuń klawisz szybki z bazy PC"), this), "BitBtn3");
    BitBtn6 = Named(new QPushButton(QStringLiteral("&Anuluj"), this), "BitBtn6");
    for (QPushButton* b : {BitBtn4, BitBtn2, BitBtn3, BitBtn6}) buttons->addWidget(b);
    outer->addLayout(buttons);
    EnterPresses(BitBtn1);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ShowKey(); });
    connect(Edit1, &QLineEdit::textChanged, this, &TProgramowanieKlawiszySzybkich::ShowGoodsName);
    // A click checks the matching entry button and copies only that entry's goods number into
    // Edit1. Through textChanged this also refreshes the goods name. The quantity field is left as
    // it was.
    connect(StringGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const int row = index.row();
        EntryButtons[row]->setChecked(true);
        Edit1->setText(QString::number(Current().entries[row].goods));
    });
    // onChosen is set again on every press, just before ShowModal. A goods number chosen in the
    // picker therefore lands in this form's Edit1, and focus moves on to the quantity.
    connect(Button4, &QPushButton::clicked, this, [this] {
        if (!picker_) return;
        picker_->onChosen = [this](int goods) {
            Edit1->setText(QString::number(goods));
            Edit2->setFocus();
        };
        picker_->ShowModal();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TProgramowanieKlawiszySzybkich::BitBtn1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TProgramowanieKlawiszySzybkich::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TProgramowanieKlawiszySzybkich::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TProgramowanieKlawiszySzybkich::BitBtn3Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::close);
    // These buttons are checked last, after StringGrid1 and entryRows exist, because the toggled
    // handlers use both. The entry is checked before the key so that the ShowKey fired by the key
    // already sees entry 1.
    EntryButtons[0]->setChecked(true);
    KeyButtons[0]->setChecked(true);
}

// Combo index −1 (an empty list) counts as cashier 1, which keeps Current() inside copy_.
int TProgramowanieKlawiszySzybkich::Cashier() const { return qMax(ComboBox1->currentIndex(), 0) + 1; }

// Returns the 1-based position of the checked key button, or key 1 when none is checked. Entry()
// works the same way over the five entry buttons.
int TProgramowanieKlawiszySzybkich::Key() const {
    for (int k = 0; k < KeyButtons.size(); ++k)
        if (KeyButtons[k]->isChecked()) return k + 1;
    return 1;
}

int TProgramowanieKlawiszySzybkich::Entry() const {
    for (int i = 0; i < EntryButtons.size(); ++i)
        if (EntryButtons[i]->isChecked()) return i + 1;
    return 1;
}

// Cashier c, key k sits at index (c − 1) * 10 + k − 1, so cashier 3, key 7 gives 26. It returns a
// reference, so callers change copy_ in place.
QuickKeyRecord& TProgramowanieKlawiszySzybkich::Current() { return copy_[(Cashier() - 1) * 10 + Key() - 1]; }

// Rereads all hundred records, so edits left in copy_ from an earlier showing are dropped. Combo
// signals are blocked while the list is refilled, so ShowKey runs only once, at the end, and not
// for each index change.
void TProgramowanieKlawiszySzybkich::FormShow() {
    for (int c = 1; c <= 10; ++c)
        for (int k = 1; k <= 10; ++k) copy_[(c - 1) * 10 + k - 1] = ReadQuickKey(s_.image, c, k);
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    ComboBox1->addItems(CashierEntries(s_.image));
    ComboBox1->blockSignals(false);
    MarkerNumber->hide();
    MarkerQuantity->hide();
    ShowKey();
}

void TProgramowanieKlawiszySzybkich::ShowKey() {
    const QuickKeyRecord& r = Current();
    entryRows->Reload();
    // The check box is set from the record here. BitBtn4Click is the only place that copies the
    // box back into a record.
    CheckBox1->setChecked(r.endsReceipt);
    // Keys that hold a record of this cashier are greyed.
    for (int k = 1; k <= 10; ++k) {
        const bool used = copy_[(Cashier() - 1) * 10 + k - 1].cashier != 0;
        KeyButtons[k - 1]->setStyleSheet(used ? QStringLiteral("background: #C0C0C0") : QString());
    }
    // Reselects the checked entry's row so the grid and the entry buttons agree after the reload.
    StringGrid1->selectRow(Entry() - 1);
}

// Empty or non-numeric text clears the name. Numbers outside 1–2000, including 0, show "---". Any
// other number shows the name from the image, cut to 41 characters.
void TProgramowanieKlawiszySzybkich::ShowGoodsName() {
    const auto n = ParseInteger(Edit1->text());
    if (!n) return GoodsName->clear();
    if (*n <= 0 || *n > 2000) return GoodsName->setText(QStringLiteral("---"));
    GoodsName->setText(::GoodsName(s_.image, int(*n)).left(41));
}

void TProgramowanieKlawiszySzybkich::BitBtn1Click() {
    // Both markers are set before the early return, so a marker left from an earlier attempt hides
    // once its field is filled.
    MarkerNumber->setVisible(Edit1->text().trimmed().isEmpty());
    MarkerQuantity->setVisible(Edit2->text().trimmed().isEmpty());
    if (MarkerNumber->isVisible() || MarkerQuantity->isVisible()) return;
    const auto goods = ParseInteger(Edit1->text());
    // Goods 0 is accepted and makes the entry empty again, as the message says.
    if (!goods || *goods < 0 || *goods > 2000) {
        s_.prompts.Message(QStringLiteral("     Błędna wartość : Numer towaru w kasie \n Pole musi zawierać liczbę z przedziału "
                                          "0-2000. (0 - brak towaru)    "));
        return;
    }
    // A dot becomes a comma in the field itself, so "1.5" is shown as "1,5" and read by the comma
    // parser.
    Edit2->setText(Edit2->text().replace(QLatin1Char('.'), QLatin1Char(',')));
    const std::optional<double> quantity = ParseCommaDecimal(Edit2->text());
    if (!quantity) {
        s_.prompts.Message(QStringLiteral("Błędna ilość"));
        return;
    }
    QuickKeyRecord& r = Current();
    // Quantity is kept in ten-thousandths and cut toward zero: 1,5 becomes 15000 and 0,00005
    // becomes 0.
    r.entries[Entry() - 1] = QuickKeyEntry{int(*goods), int32_t(std::trunc(*quantity * 10000))};
    r.cashier = Cashier();
    r.key = Key();
    r.count = 0;
    // count is recounted from all entries instead of incremented, so refilling or emptying an
    // entry keeps it right: goods {12, 0, 5, 0, 0} gives 2.
    for (const QuickKeyEntry& e : r.entries) r.count += e.goods != 0 ? 1 : 0;
    // Entry() is 1-based, so index Entry() is the next entry. On the fifth entry, qMin keeps the
    // choice at index 4.
    EntryButtons[qMin(Entry(), 4)]->setChecked(true);
    ShowKey();
}

// Writes a copy of the current record stamped with cashier, key and the check box. The copy then
// goes back into copy_, so its nonzero cashier makes ShowKey grey the key.
void TProgramowanieKlawiszySzybkich::BitBtn4Click() {
    QuickKeyRecord r = Current();
    r.cashier = Cashier();
    r.key = Key();
    r.endsReceipt = CheckBox1->isChecked();
    WriteQuickKey(s_.image, s_.app, Cashier(), Key(), r);
    Current() = r;
    s_.prompts.Message(QStringLiteral("Zapisano w bazie"));
    ShowKey();
}

void TProgramowanieKlawiszySzybkich::BitBtn3Click() {
    Current() = QuickKeyRecord{};  // the image changes when the key is saved
    // With its cashier back at 0, the key is no longer greyed.
    ShowKey();
}

// ProgramQuickKey is given s_.image, not copy_, so changes held only in copy_ are not passed to
// it. A false TransferScope sends nothing.
void TProgramowanieKlawiszySzybkich::BitBtn2Click() {
    TransferScope scope(this);
    if (!scope) return;
    TellOutcome(ProgramQuickKey(s_.link, s_.image, 0x8001, Cashier(), Key()),
                QStringLiteral("Klawisz %1 kasjera %2 zapisano w kasie.").arg(Key()).arg(Cashier()));
}
