/*
 * The editor for the PC goods database. It has entry fields with default values, a grid of the
 * goods stored in the image that can be searched and sorted, and actions to edit, delete and undo
 * a delete, send one record to the register, download the register's goods table and print the
 * list. Every typed record passes through StoreTyped, whether it comes from this form or from
 * TEdycjaTowaru. StoreTyped checks the values, writes them with StoreGoods and may send the record
 * right away. After each change RebuildGoodsGrid reloads the grid, applies the search again and
 * updates the free-place counter. The flag downloading_ marks a running download so that Esc
 * cancels it instead of closing the form.
 */
#include "goods/Programowanietowarow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "common/appstate.h"
#include "common/clock.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/Fastsending.h"
#include "common/Recordsview.h"
#include "common/text.h"
#include "goods/Edycjatowaru.h"
#include "goods/goodstable.h"
#include "image/databaseedits.h"
#include "image/fields.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/exchange.h"
#include "link/registererrors.h"
#include "link/registerlink.h"
#include "printing/Printer.h"
#include "sync/goodsmirror.h"

using namespace layout;

namespace {

// These are the smallest widths of the grid's columns, in heading order; the constructor widens
// them where the font needs more room.
const int kWidths[] = {39, 211, 45, 72, 102, 97, 74, 67, 77, 42, 32};

// The seven VAT letters; StoreTyped stores a list index i as the letter 'A' + i.
QStringList Letters() { return {"A", "B", "C", "D", "E", "F", "G"}; }

}  // namespace

TProgramowanieTowarow::TProgramowanieTowarow(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TProgramowanieTowarow"));
    setWindowTitle(QStringLiteral("Edycja bazy towarowej"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(HeadingLabel(QStringLiteral("Edycja bazy towarowej PC")));
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // Entry fields.
    auto* entry = new QVBoxLayout;
    columns->addLayout(entry);
    auto* fields = new QGridLayout;
    entry->addLayout(fields);
    // The number field starts at "0", so the first proposal in FormShow searches from number 0.
    Edit4 = Named(new QLineEdit(QStringLiteral("0"), this), "Edit4");
    Edit4->setMaxLength(4);
    Edit5 = Named(new QLineEdit(this), "Edit5");
    Edit5->setMaxLength(42);
    StorableText(Edit5);
    Edit5->setMinimumWidth(230);
    // Prices are shown with a decimal comma; StoreTyped also accepts a dot by turning it into a
    // comma.
    Edit1 = Named(new QLineEdit(QStringLiteral("0,00"), this), "Edit1");
    Edit1->setMaxLength(10);
    Edit2 = Named(new QLineEdit(this), "Edit2");
    Edit2->setMaxLength(13);
    StorableText(Edit2);
    // StoreTyped shows these three markers beside whichever required fields are empty and hides
    // them again once the fields are filled.
    Label10 = Marker(QStringLiteral("Wprowadź numer!"), "Label10");
    Label8 = Marker(QStringLiteral("Wprowadź nazwę!"), "Label8");
    Label11 = Marker(QStringLiteral("Wprowadź cenę!"), "Label11");
    fields->addWidget(Caption(QStringLiteral("Numer towaru w kasie"), Edit4), 0, 0);
    fields->addWidget(Edit4, 0, 1);
    fields->addWidget(Label10, 0, 2);
    fields->addWidget(Caption(QStringLiteral("Nazwa towaru"), Edit5), 1, 0);
    fields->addWidget(Edit5, 1, 1);
    fields->addWidget(Label8, 1, 2);
    fields->addWidget(Caption(QStringLiteral("Cena"), Edit1), 2, 0);
    fields->addWidget(Edit1, 2, 1);
    fields->addWidget(Label11, 2, 2);
    fields->addWidget(Caption(QStringLiteral("Kod kreskowy"), Edit2), 3, 0);
    fields->addWidget(Edit2, 3, 1);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Wartości domyślne"), this), "GroupBox1");
    auto* defaults = new QGridLayout(GroupBox1);
    ComboBox1 = Named(new QComboBox(GroupBox1), "ComboBox1");
    ComboBox1->addItems(Letters());
    ComboBox2 = Named(new QComboBox(GroupBox1), "ComboBox2");
    // NumerOpakowania holds the tandem (packaging) number and ComboBox3 the HALO index, despite
    // the captions' layout; FillLists puts "Brak" first in both, so the index is the stored value.
    NumerOpakowania = Named(new QComboBox(GroupBox1), "NumerOpakowania");
    CheckBox2 = Named(new QCheckBox(QStringLiteral("Cena sztywna"), GroupBox1), "CheckBox2");
    CheckBox3 = Named(new QCheckBox(QStringLiteral("Sprzedaż na sztuki"), GroupBox1), "CheckBox3");
    CheckBox3->setChecked(true);
    ComboBox3 = Named(new QComboBox(GroupBox1), "ComboBox3");
    ComboBox4 = Named(new QComboBox(GroupBox1), "ComboBox4");
    ComboBox4->addItem(QStringLiteral("brak"));
    // These are placeholders for the unit list. FillLists renames items 1 to 3 with the unit
    // names, and item 0 "brak" means no unit.
    for (int i = 1; i <= 9; ++i) ComboBox4->addItem(QString::number(i));
    defaults->addWidget(Caption(QStringLiteral("Stawka PTU"), ComboBox1), 0, 0);
    defaults->addWidget(ComboBox1, 0, 1);
    defaults->addWidget(Caption(QStringLiteral("Numer grupy towarowej"), ComboBox2), 1, 0);
    defaults->addWidget(ComboBox2, 1, 1);
    defaults->addWidget(Caption(QStringLiteral("Sprzedaż w tandemie"), NumerOpakowania), 2, 0);
    defaults->addWidget(NumerOpakowania, 2, 1);
    defaults->addWidget(Caption(QStringLiteral("Indeks tablicy HALO"), ComboBox3), 3, 0);
    defaults->addWidget(ComboBox3, 3, 1);
    defaults->addWidget(Caption(QStringLiteral("Numer jednostki towarowej"), ComboBox4), 4, 0);
    defaults->addWidget(ComboBox4, 4, 1);
    defaults->addWidget(CheckBox2, 5, 0);
    defaults->addWidget(CheckBox3, 5, 1);
    entry->addWidget(GroupBox1);
    BitBtn4 = Named(new QPushButton(QStringLiteral("     &Dodaj do bazy PC"), this), "BitBtn4");
    BitBtn4->setMinimumHeight(36);
    entry->addWidget(BitBtn4);
    CheckBox4 = Named(new QCheckBox(QStringLiteral("Po dodaniu do bazy automatycznie wysyłaj towar do kasy"), this),
                      "CheckBox4");
    CheckBox1 = Named(new QCheckBox(QStringLiteral("&Potwierdzaj wprowadzanie towarów z klawiatury kasy"), this),
                      "CheckBox1");
    entry->addWidget(CheckBox4);
    entry->addWidget(CheckBox1);
    entry->addWidget(new FastSendingBox(s_, this));
    entry->addStretch();
    BitBtn6 = Named(new QPushButton(QStringLiteral("&Anuluj"), this), "BitBtn6");
    entry->addWidget(BitBtn6, 0, Qt::AlignLeft);

    // The table.
    Panel1 = Named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QVBoxLayout(Panel1);
    auto* top = new QHBoxLayout;
    Label13 = Named(new QLabel(QStringLiteral("BAZA TOWAROWA"), Panel1), "Label13");
    QFont bold = Label13->font();
    bold.setBold(true);
    Label13->setFont(bold);
    Label12 = Named(new QLabel(QStringLiteral(" Wolne miejsce w bazie:"), Panel1), "Label12");
    Label14 = Named(new QLabel(Panel1), "Label14");
    ProgressBar1 = Named(new QProgressBar(Panel1), "ProgressBar1");
    // The bar shows free places, so it is full when the table is empty and matches the "/2000"
    // text in Label14.
    ProgressBar1->setRange(0, 2000);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(14);
    top->addWidget(Label13);
    top->addStretch();
    top->addWidget(Label12);
    top->addWidget(Label14);
    top->addWidget(ProgressBar1);
    panel->addLayout(top);
    goodsModel = new RecordsModel(GoodsGrid(s_.image), this);
    goodsView = new RecordsFilter(*goodsModel, GoodsRowMatches, this);
    StringGrid1 = Named(new QTableView(Panel1), "StringGrid1");
    StringGrid1->setModel(goodsView);
    const QStringList& headings = goodsModel->Columns();
    QFont gridFont = StringGrid1->font();
    gridFont.setPointSize(8);
    StringGrid1->setFont(gridFont);
    StringGrid1->horizontalHeader()->setFont(gridFont);
    // The form's column widths, widened where this desktop's font needs more room
    // for a heading, a barcode or "Brak".
    const QFontMetrics fm(gridFont);
    int total = 0;
    for (int c = 0; c < headings.size(); ++c) {
        int width = qMax(kWidths[c], fm.horizontalAdvance(headings[c]) + 16);
        // Column 4 holds the barcode, the same cell StringGrid1DblClick copies into the barcode
        // field; it is made wide enough for the 13 digits the field allows.
        if (c == 4) width = qMax(width, fm.horizontalAdvance(QStringLiteral("0000000000000")) + 12);
        width = qMax(width, fm.horizontalAdvance(QStringLiteral("Brak")) + 12);
        StringGrid1->setColumnWidth(c, width);
        total += width;
    }
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // All columns when the screen has room; on a 1280-pixel screen the grid
    // scrolls sideways rather than push the window off the screen.
    StringGrid1->setMinimumWidth(qMin(total + StringGrid1->verticalScrollBar()->sizeHint().width() + 4, 560));
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setAccessibleName(QStringLiteral("Baza towarowa"));
    panel->addWidget(StringGrid1, 1);
    auto* search = new QHBoxLayout;
    Edit6 = Named(new QLineEdit(Panel1), "Edit6");
    Edit6->setAccessibleName(QStringLiteral("Szukaj"));
    BitBtn1 = Named(new QPushButton(QStringLiteral("       &Szukaj"), Panel1), "BitBtn1");
    search->addWidget(Edit6, 1);
    search->addWidget(BitBtn1);
    panel->addLayout(search);
    // Two rows of three, so the grid's side never widens the window past the
    // screen whatever the desktop's font.
    auto* actions = new QGridLayout;
    BitBtn5 = Named(new QPushButton(QStringLiteral("    &Edytuj towar"), Panel1), "BitBtn5");
    BitBtn2 = Named(new QPushButton(QStringLiteral(" &Wyślij do kasy"), Panel1), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("&Usuń z bazy PC"), Panel1), "BitBtn3");
    BitBtn10 = Named(new QPushButton(QStringLiteral("Wydru&k bazy  "), Panel1), "BitBtn10");
    Button1 = Named(new QPushButton(QStringLiteral("Pobierz bazę z podłączonej kasy"), Panel1), "Button1");
    ButtonCofnij = Named(new QPushButton(QStringLiteral("Cofnij usunięcie"), Panel1), "ButtonCofnij");
    // It starts disabled; FormShow enables it only when undo_ has a delete to take back.
    ButtonCofnij->setEnabled(false);
    int place = 0;
    // Buttons fill two rows of three: place 3, ButtonCofnij, goes to row 1, column 0.
    for (QPushButton* b : {BitBtn5, BitBtn2, BitBtn3, ButtonCofnij, BitBtn10, Button1}) {
        actions->addWidget(b, place / 3, place % 3);
        ++place;
    }
    panel->addLayout(actions);
    columns->addWidget(Panel1, 1);

    PanelSortowanie = Named(new QFrame(this), "PanelSortowanie");
    PanelSortowanie->setFrameShape(QFrame::Box);
    PanelSortowanie->setAutoFillBackground(true);
    auto* wait = new QVBoxLayout(PanelSortowanie);
    wait->addWidget(new QLabel(QStringLiteral("Czekaj..."), PanelSortowanie), 0, Qt::AlignCenter);
    wait->addWidget(new QLabel(QStringLiteral("Trwa sortowanie..."), PanelSortowanie), 0, Qt::AlignCenter);
    LabelPostep = Named(new QLabel(PanelSortowanie), "LabelPostep");
    wait->addWidget(LabelPostep, 0, Qt::AlignCenter);
    BitBtnAnuluj = Named(new QPushButton(QStringLiteral("Anuluj"), PanelSortowanie), "BitBtnAnuluj");
    wait->addWidget(BitBtnAnuluj, 0, Qt::AlignCenter);
    PanelSortowanie->setFixedSize(240, 130);
    // This waiting panel stays hidden until the download hands it to TransferRun together with its
    // cancel button.
    PanelSortowanie->hide();

    MenuWydruku = new QMenu(this);
    MenuWydruku->setObjectName(QStringLiteral("MenuWydruku"));
    DrukujwedugnumerwPLU1 = MenuWydruku->addAction(QStringLiteral("Drukuj według numerów PLU"));
    DrukujwedugnumerwPLU1->setObjectName(QStringLiteral("DrukujwedugnumerwPLU1"));
    Drukujwedugnazw1 = MenuWydruku->addAction(QStringLiteral("Drukuj według nazw"));
    Drukujwedugnazw1->setObjectName(QStringLiteral("Drukujwedugnazw1"));

    // What the form's creation selects.
    ComboBox1->setCurrentIndex(0);

    connect(BitBtn4, &QPushButton::clicked, this, &TProgramowanieTowarow::AddGoodsRecord);
    // A cancel only asks the link to stop; the download checks it between records.
    connect(BitBtnAnuluj, &QPushButton::clicked, this, [this] { s_.link.RequestCancel(); });
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::close);
    // The flag is sent as 1 or 0 with each single-record send, both after adding and from "Wyślij
    // do kasy".
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { ConfirmGoodsEntry = on; });
    connect(StringGrid1, &QTableView::doubleClicked, this, &TProgramowanieTowarow::StringGrid1DblClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TProgramowanieTowarow::BitBtn1Click);
    // Typing finds: the grid keeps the goods whose number, name or barcode match.
    connect(Edit6, &QLineEdit::textChanged, this, &TProgramowanieTowarow::ApplyFilter);
    // A click on a column heading sorts by it; a second click turns the order.
    StringGrid1->horizontalHeader()->setSortIndicatorShown(true);
    SortOnHeadingClick(StringGrid1, goodsView);
    connect(BitBtn5, &QPushButton::clicked, this, &TProgramowanieTowarow::BitBtn5Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TProgramowanieTowarow::BitBtn3Click);
    connect(ButtonCofnij, &QPushButton::clicked, this, [this] {
        // The button is disabled after any attempt, whether or not Restore brought the record
        // back.
        if (undo_.Restore(s_.image, s_.app)) RebuildGoodsGrid();
        ButtonCofnij->setEnabled(false);
    });
    connect(BitBtn2, &QPushButton::clicked, this, &TProgramowanieTowarow::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &TProgramowanieTowarow::Button1Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TProgramowanieTowarow::BitBtn10Click);
    // The menu only picks the order; the rows were collected when BitBtn10Click opened it.
    connect(DrukujwedugnumerwPLU1, &QAction::triggered, this, [this] { PrintGoodsList(false); });
    connect(Drukujwedugnazw1, &QAction::triggered, this, [this] { PrintGoodsList(true); });
}

void TProgramowanieTowarow::FormShow() {
    Edit6->clear();  // an old search would hide goods without a word
    RebuildGoodsGrid();
    ButtonCofnij->setEnabled(undo_.Available(s_.app));
    // When working offline, automatic sending is switched off, adding is allowed and the number is
    // reset, so the next proposal starts from the beginning of the table.
    if (s_.app.workMode == ModeOffline) {
        CheckBox4->setChecked(false);
        BitBtn4->setEnabled(true);
        Edit4->setText(QStringLiteral("0"));
        Panel1->show();
    }
    // The number is proposed before the lists are refilled. Reopening the form resets every
    // default list to its first entry.
    ProposeNextGoodsNumber();
    FillLists();
}

void TProgramowanieTowarow::FillLists() {
    ComboBox2->clear();
    // Groups have no "none" entry, so index 0 is group 1.
    ComboBox2->addItems(GroupEntries(s_.image, QStringLiteral(". ")));
    ComboBox2->setCurrentIndex(0);
    // Example: with goodsUnits {"kg"}, item 1 reads "1 kg" while items 2 and 3 read just "2" and
    // "3"; an empty or blank name also leaves the bare number.
    for (int unit = 1; unit <= 3; ++unit) {
        const QString name = unit <= s_.app.goodsUnits.size() ? s_.app.goodsUnits[unit - 1].trimmed() : QString();
        ComboBox4->setItemText(unit, name.isEmpty() ? QString::number(unit) : QString::number(unit) + QLatin1Char(' ') + name);
    }
    ComboBox4->setCurrentIndex(0);
    NumerOpakowania->clear();
    NumerOpakowania->addItem(QStringLiteral("Brak"));
    NumerOpakowania->addItems(PackagingEntries(s_.image, QStringLiteral(". ")));
    NumerOpakowania->setCurrentIndex(0);
    ComboBox3->clear();
    ComboBox3->addItem(QStringLiteral("Brak"));
    // Entry k shows the 4-byte value read at kHalo + 4·k, formatted in hundredths; k = 2 reads
    // offset kHalo + 8.
    for (int k = 1; k <= 9; ++k)
        ComboBox3->addItem(QString::number(k) + QStringLiteral(". ") +
                           FormatHundredths(s_.image.ReadLongAt(kHalo + 4 * k)));
    ComboBox3->setCurrentIndex(0);
}

void TProgramowanieTowarow::RebuildGoodsGrid() {
    // The order matters. Clearing the column search ends a narrowing made by the search button,
    // ReloadKeepingPlace reloads the rows without losing the user's position, and ApplyFilter then
    // applies the find text still in Edit6.
    goodsView->SetColumnSearch(1, {});
    ReloadKeepingPlace(StringGrid1, *goodsModel);
    ApplyFilter();
    // The number of free places is the table's slot count minus the records now stored.
    const int free = kGoods.count - goodsModel->Records();
    Label14->setText(QString::number(free) + QStringLiteral("/2000"));
    ProgressBar1->setValue(free);
}

void TProgramowanieTowarow::ProposeNextGoodsNumber() {
    // An empty or non-numeric field searches from 0. If no number is free, the field is left
    // empty, and StoreTyped then flags the missing number.
    const int current = int(ParseInteger(Edit4->text()).value_or(0));
    const int next = NextFreeGoodsNumber(s_.image, current);
    Edit4->setText(next ? QString::number(next) : QString());
}

bool TProgramowanieTowarow::FormKeyDown(int key) {
    if (key == Qt::Key_Escape && downloading_) {
        s_.link.RequestCancel();  // stops the download instead of closing the form
        return true;
    }
    if (key == Qt::Key_Return) {
        // A focused button takes Enter as its own press; the search field
        // searches; the entry fields add; elsewhere Enter does nothing.
        QWidget* focused = focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focused)) button->click();
        else if (focused == Edit6) BitBtn1Click();
        else if (focused && (focused == StringGrid1 || Panel1->isAncestorOf(focused))) return true;
        else AddGoodsRecord();
        return true;
    }
    return TForm::FormKeyDown(key);
}

// The braces fill TypedGoods in its field order: number, name, price, barcode, VAT, group,
// packaging, HALO, unit, fixed price and sale by pieces. A widget in the wrong place would store
// into the wrong field.
TypedGoods TProgramowanieTowarow::Typed() const {
    return {Edit4->text(),
            Edit5->text(),
            Edit1->text(),
            Edit2->text(),
            ComboBox1->currentIndex(),
            ComboBox2->currentIndex(),
            NumerOpakowania->currentIndex(),
            ComboBox3->currentIndex(),
            ComboBox4->currentIndex(),
            CheckBox2->isChecked(),
            CheckBox3->isChecked()};
}

// The checks run in order: empty required fields, number range, a blank name, a duplicate name,
// price syntax, price range and a zero fixed price. Any failure returns false so that the caller
// keeps its edits on screen. Only after all checks pass is the record written, the next number
// proposed and, if chosen, the record sent.
bool TProgramowanieTowarow::StoreTyped(const TypedGoods& typed) {
    Label10->setVisible(typed.number.isEmpty());
    Label8->setVisible(typed.name.isEmpty());
    Label11->setVisible(typed.price.isEmpty());
    if (typed.number.isEmpty() || typed.name.isEmpty() || typed.price.isEmpty()) return false;

    const auto number = ParseInteger(typed.number);
    // Example: "0", "2001" and "12a" are each refused here before anything is written.
    if (!number || *number < 1 || *number > 2000) {
        s_.prompts.Message(QStringLiteral("     Błędna wartość : Numer towaru w kasie \n"
                                          " Pole musi zawierać liczbę z przedziału 1-2000.     "));
        return false;
    }
    const int n = int(*number);
    // A name of spaces alone gets past the empty check above but is caught here.
    if (typed.name.trimmed().isEmpty()) {
        s_.prompts.Message(QStringLiteral("Nazwa towaru nie może składać się z samych znaków spacji!"));
        return false;
    }
    // Names are compared through GoodsNameKey, not as typed. The record with the same number is
    // skipped, so storing a record again under its own name is allowed.
    const QString key = GoodsNameKey(typed.name);
    for (int other : OccupiedGoods(s_.image)) {
        if (other == n) continue;
        const QString stored = GoodsName(s_.image, other);
        if (GoodsNameKey(stored) == key) {
            // The name as the user knows it, not the key it is compared by.
            s_.prompts.Message(QStringLiteral("Towar ") + stored + QStringLiteral(" jest już zapisany w bazie pod numerem ") +
                               QString::number(other));
            Edit5->setFocus();
            return false;
        }
    }
    QString priceText = typed.price;
    // Example: "12.50" becomes "12,50" before it is parsed into grosz.
    priceText.replace(QLatin1Char('.'), QLatin1Char(','));
    const auto grosz = ParsePrice(priceText);
    if (!grosz) {
        s_.prompts.Message(QStringLiteral("     Błędna wartość w polu Cena     "));
        return false;
    }
    if (*grosz < 0 || *grosz > goods::kMaxPrice) {
        s_.prompts.Message(QStringLiteral("Błąd! Cena musi zawierać się w przedziale 0,00 - 999999,99"));
        return false;
    }
    // A fixed price of 0,00 is refused, but a zero price is accepted when the price is not fixed.
    if (*grosz == 0 && typed.fixedPrice) {
        s_.prompts.Message(QStringLiteral("Cena sztywna musi mieć wartość większą od 0,00. Wprowadz inną wartość, "
                                          "lub odznacz pole \"Cena sztywna\""));
        return false;
    }
    if (s_.app.DatabaseLoaded()) {
        if (!s_.image.Usable()) {
            s_.prompts.Message(QStringLiteral("     Plik zamknięty.     "));
        } else {
            GoodsFields g;
            g.number = n;
            g.name = typed.name;
            // A list with no selection gives -1. The clamps turn that into 'A' for VAT and 0 for
            // the other fields; the group then gets 1 added, so index 0 becomes group 1.
            g.vat = char('A' + qBound(0, typed.vat, 6));
            g.price = uint32_t(*grosz);
            g.barcode = typed.barcode;
            g.group = uint8_t(qMax(typed.group, 0) + 1);
            g.packaging = uint8_t(qMax(typed.packaging, 0));
            g.fixedPrice = typed.fixedPrice ? 1 : 0;
            g.byPieces = typed.byPieces ? 1 : 0;
            g.halo = uint8_t(qMax(typed.halo, 0));
            g.unit = uint8_t(qMax(typed.unit, 0));
            if (!StoreGoods(s_.image, s_.app, g)) {
                s_.prompts.Message(QStringLiteral("     Błąd! Nie dodano towaru     "));
                return false;
            }
            // After a successful write, the name, barcode and price are reset for the next entry,
            // while the VAT, group and other defaults stay as chosen.
            RebuildGoodsGrid();
            Edit5->clear();
            Edit2->clear();
            Edit1->setText(QStringLiteral("0,00"));
            Edit5->setFocus();
        }
    }
    // The next number is proposed after the one just stored, wherever it was typed.
    Edit4->setText(QString::number(n));
    ProposeNextGoodsNumber();
    if (CheckBox4->isChecked()) {
        TransferScope scope(this);
        // The record is sent only when the scope gets the link; with false, an accepted send stays
        // silent while adding and only a refusal is reported.
        if (scope)
            ShowSendAnswer(TransactRecord(s_.link, s_.image, RegisterTable::Goods, kSingleFrame, n,
                                          ConfirmGoodsEntry ? 1 : 0, Exchange{true, true, AckStyle::Plain, 0, 800, {}}),
                           false);
    }
    return true;
}

int TProgramowanieTowarow::SelectedNumber() const {
    return goodsView->Number(StringGrid1->currentIndex().row());
}

void TProgramowanieTowarow::ShowSendAnswer(const Answer& answer, bool sayAccepted) {
    // Only BitBtn2Click asks to hear about an accepted record; a refusal is reported in both
    // cases.
    if (answer.Accepted()) {
        if (sayAccepted) s_.prompts.Message(QStringLiteral("Towar zapisano w kasie"));
        return;
    }
    // The register's reason tells sales on the goods from a bad barcode, and a
    // refusal from silence; a frame that never went out the link has told.
    const QString why = AnswerMessage(answer, s_.link);
    // An empty reason means the link has already told the user, so no second message is shown.
    if (why.isEmpty()) return;
    s_.prompts.Message(QStringLiteral("Błąd! Kasa nie potwierdziła zapisu towaru!") + QLatin1Char('\n') + why);
}

// The number, name, price and barcode are copied from the grid's cells 0, 1, 3 and 4 as displayed,
// and the rest comes from the stored record. The form then holds that record, ready to be changed
// and stored again under the same number.
void TProgramowanieTowarow::StringGrid1DblClick() {
    const int row = StringGrid1->currentIndex().row();
    const int n = SelectedNumber();
    if (n <= 0) return;
    auto cell = [&](int c) { return goodsView->index(row, c).data().toString(); };
    Edit4->setText(cell(0));
    Edit5->setText(cell(1));
    Edit1->setText(cell(3));
    Edit2->setText(cell(4));
    const GoodsFields g = ReadGoodsRecord(s_.image, n);
    if (g.vat >= 'A' && g.vat <= 'G') ComboBox1->setCurrentIndex(g.vat - 'A');
    // As in the dialog, group 3 shows as index 2, while packaging, HALO and unit use their stored
    // value as the index.
    ComboBox2->setCurrentIndex(g.group - 1);
    NumerOpakowania->setCurrentIndex(g.packaging);
    CheckBox2->setChecked(g.fixedPrice != 0);
    CheckBox3->setChecked(g.byPieces != 0);
    ComboBox3->setCurrentIndex(g.halo);
    ComboBox4->setCurrentIndex(g.unit);
    Edit5->setFocus();
}

void TProgramowanieTowarow::ApplyFilter() {
    goodsView->SetFindText(Edit6->text());
}

void TProgramowanieTowarow::BitBtn1Click() {
    RebuildGoodsGrid();
    // The search button keeps the goods whose name holds the text, until the
    // grid is built again.
    goodsView->SetColumnSearch(1, Edit6->text());
}

void TProgramowanieTowarow::BitBtn5Click() {
    const int row = StringGrid1->currentIndex().row();
    const int n = SelectedNumber();
    // Nothing happens if no record is selected or if no edit dialog has been attached.
    if (n <= 0 || !editDialog_) return;
    editDialog_->Edit(n);
    // The editor may have rebuilt the grid, so the old row is clamped: row 5 of a view now holding
    // 4 rows selects row 3.
    StringGrid1->selectRow(qMin(row, goodsView->rowCount() - 1));
}

void TProgramowanieTowarow::BitBtn3Click() {
    const int row = StringGrid1->currentIndex().row();
    const int n = SelectedNumber();
    if (n <= 0) return;
    // Asked first; "Cofnij usunięcie" takes it back (quick keys too) until the next save.
    const QString what = QString::number(n) + QStringLiteral(". ") + ReadGoodsRecord(s_.image, n).name;
    if (s_.prompts.Ask(QStringLiteral("Usunąć z bazy PC towar ") + what + QLatin1Char('?'), PromptButtons::YesNo,
                       PromptIcon::Question, QStringLiteral("Zelk Tuvo")) != PromptAnswer::Yes)
        return;
    // The record is remembered before DeleteGoods erases it, which is what allows "Cofnij
    // usunięcie" to restore it.
    undo_.Remember(s_.image, s_.app, what);
    ButtonCofnij->setEnabled(true);
    DeleteGoods(s_.image, s_.app, n);
    RebuildGoodsGrid();
    ProposeNextGoodsNumber();
    // RecordRows counts only records, not the trailing empty row. Example: deleting at row 9 of 10
    // leaves 9 records, so row 8 is selected.
    const int rows = goodsView->RecordRows();
    if (rows == 0) return;  // only the empty row is left
    StringGrid1->selectRow(qMin(row, rows - 1));
}

void TProgramowanieTowarow::BitBtn2Click() {
    const int n = SelectedNumber();
    if (n <= 0) return;
    TransferScope scope(this);
    // Nothing is sent unless the scope gets the link.
    if (!scope) return;
    ShowSendAnswer(TransactRecord(s_.link, s_.image, RegisterTable::Goods, kSingleFrame, n, ConfirmGoodsEntry ? 1 : 0,
                              Exchange{true, true, AckStyle::Plain, s_.app.fastSending ? 0 : 700, 800, {}}),
                   true);
}

void TProgramowanieTowarow::Button1Click() {
    // A second download is not started while a transfer is running.
    if (TransferRunning()) return;
    // The register's goods replace the PC's of the same numbers: unsaved work is not
    // overwritten without a word.
    if (s_.app.DatabaseLoaded() && s_.app.databaseModified &&
        s_.prompts.Ask(QStringLiteral("Baza PC ma niezapisane zmiany. Towary z kasy zastąpią towary PC o tych samych "
                                      "numerach. Pobrać?"),
                       PromptButtons::YesNo, PromptIcon::Warning, QStringLiteral("Zelk Tuvo")) != PromptAnswer::Yes)
        return;
    LabelPostep->setText(QStringLiteral("0/2000"));
    // Only the download's cancel answers meanwhile.
    TransferRun run(this, BitBtnAnuluj, PanelSortowanie);
    downloading_ = true;
    RegisterGoodsMirror received;  // the register's records, stored once the transfer ends
    run.Progress();
    // A register lost meanwhile is told in the download's own message.
    s_.link.HoldLossMessage(true);
    const ReadOutcome out = ReadRegisterTable(s_.link, GoodsMember(), received, [&](int stored) {
        // "Anuluj" and Esc take effect between records.
        run.Progress([&] { LabelPostep->setText(QString::number(stored) + QStringLiteral("/2000")); });
    });
    // The loss message is taken while still on hold and only then released, so it reaches the user
    // once, inside this download's report.
    const QString lost = s_.link.TakeLossMessage();
    s_.link.HoldLossMessage(false);
    downloading_ = false;
    // Whatever arrived is copied, even after a cancel or a lost register; stored is the number of
    // records written to the image.
    const int stored = CopyToImage(s_.image, s_.app, GoodsMember(), received, received.Occupied());
    run.Done();
    RebuildGoodsGrid();
    // A download cut short keeps what came: the user learns how much, and why
    // in the same message when the register was lost.
    const QString kept = QStringLiteral("Pobieranie nie zostało ukończone. Zapisano w bazie PC %1 towarów z kasy.").arg(stored);
    // With a loss, the loss message is shown, followed by the count when anything was stored.
    // Without a loss, only an incomplete download that stored something is reported. A complete
    // download, or one that stored nothing and lost nothing, shows no message.
    if (!lost.isEmpty()) s_.prompts.Message(stored > 0 ? lost + QLatin1Char('\n') + kept : lost);
    else if (!out.complete && stored > 0) s_.prompts.Message(kept);
}

void TProgramowanieTowarow::CollectPrintRows() {
    // The rows are collected in the order OccupiedGoods gives, which is the order used for the
    // print by number.
    printRows_.clear();
    for (int n : OccupiedGoods(s_.image)) {
        const GoodsFields g = ReadGoodsRecord(s_.image, n);
        printRows_.append({QString::number(n), g.name, FormatHundredths(g.price), QString(QLatin1Char(g.vat)),
                           g.fixedPrice ? QStringLiteral("sztywna") : QStringLiteral("ruchoma"), g.barcode});
    }
}

QList<GoodsListRow> TProgramowanieTowarow::PrintRows(bool byName) const {
    QList<GoodsListRow> rows = printRows_;
    if (byName)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const GoodsListRow& a, const GoodsListRow& b) { return PolishLess(a.name, b.name); });
    return rows;
}

void TProgramowanieTowarow::BitBtn10Click() {
    CollectPrintRows();
    MenuWydruku->popup(QCursor::pos());
}

void TProgramowanieTowarow::PrintGoodsList(bool byName) {
    const QList<GoodsListRow> rows = PrintRows(byName);
    // The rows are captured by value, so the layout prints this copy even if printRows_ is rebuilt
    // later.
    PrintListPages(s_.prompts, ListFont::Bold, [rows](const PageMetrics& m) { return LayoutGoodsList(rows, m); });
}
