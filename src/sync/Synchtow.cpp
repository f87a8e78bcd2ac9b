/*
 * The goods window of the synchronization family. It takes the shared two-list window from
 * TSynchronizacjaTabeli, rearranges its PC button grid, and adds the goods' own tools, two memory
 * gauges, a details panel and three progress panels. The base class calls back through the
 * overrides here for rows, details, the panel of each run and list changes. These fill their data
 * from the PC image in s_.image or from the register records held in mirror. PC deletions are
 * stored in undo_ before they happen, so ButtonCofnij can restore them. Printing takes two steps:
 * OpenPrintMenu collects printLines_, and the menu actions sort and lay those lines out.
 */
#include "sync/Synchtow.h"

#include "common/Recordsview.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/appstate.h"
#include "common/clock.h"
#include "common/numbers.h"
#include "common/prompts.h"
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
#include "printing/goodslist.h"

using namespace layout;

namespace {

// True when the low byte of a frame counter is 1. VerifyBarcodes uses this to choose between two
// values for each exchange: frames 1 and 257 take 1000, while frame 2 takes 450.
bool LowByteIsOne(uint16_t frame) { return (frame & 0xFF) == 1; }

// A caption and its value label in the details panel.
QLabel* Detail(QGridLayout* grid, QWidget* parent, int row, const QString& caption, const char* name) {
    // The value label is created first so the caption can name it as its buddy. The caption goes
    // in column 0 and the value in column 1 of the same row, and the caller keeps only the value
    // to fill in later.
    auto* value = new QLabel(parent);
    value->setObjectName(QLatin1String(name));
    auto* label = new QLabel(caption, parent);
    label->setBuddy(value);
    // A screen reader reads the value itself (its text); the caption tells what it is.
    value->setAccessibleDescription(QString(caption).remove(QLatin1Char(':')));
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

// Built once on first use as a function-local static and shared by every window. Columns 0 and 2
// are numeric, column 4 is hidden, and columnChars gives the width of each of the five columns in
// order.
const SyncWindowDescription& Description() {
    static const SyncWindowDescription d{
        .member = GoodsMember(),
        .className = "TSynchronizacjaBazyTowarowej",
        .caption = QStringLiteral("Podgląd bazy towarowej"),
        .pcCaption = QStringLiteral("Baza towarowa PC"),
        .registerCaption = QStringLiteral("Baza towarowa kasy Zelk Tuvo"),
        .sendCaption = QStringLiteral("Skopiuj zaznaczone\nrekordy do kasy"),
        .copyCaption = QStringLiteral("Skopiuj zaznaczone\nrekordy do PC"),
        .deleteCaption = QStringLiteral("Usuń zaznaczone\nrekordy z kasy"),
        .confirmCaption = QStringLiteral("Potwierdzaj wprowadzanie towarów z klawiatury kasy"),
        .columns = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Cena"), QStringLiteral("PTU"),
                    QStringLiteral("Kod")},
        .numericColumns = {0, 2},
        .hiddenColumns = {4},  // found by its barcode, not shown
        .columnChars = {4, 30, 9, 3, 13},
        .tickAllCaption = QStringLiteral("Zaznacz/odznacz wszystko    "),
        .refusedHeading = QStringLiteral("Niezaprogramowane towary:"),
    };
    return d;
}

}  // namespace

// Relies on the base layout already holding BitBtn9, BitBtn2, BitBtnRozne, LabelRozne and the
// differing row, which are moved below. editDialog may be null, in which case EditPcGoods does
// nothing.
TSynchronizacjaBazyTowarowej::TSynchronizacjaBazyTowarowej(Services& services, TEdycjaTowaru* editDialog,
                                                           QWidget* parent)
    : TSynchronizacjaTabeli(services, Description(), parent), editDialog_(editDialog) {
    // The window has its fixed size; the lists take what the tools leave them.
    for (RecordsList* list : {CheckListBox1, CheckListBox2}) list->setMinimumSize(0, 0);
    // Together with the lists' minimum sizes reset to zero above, the fixed size lets the two
    // lists take whatever space the tool layouts leave.
    setFixedSize(1012, 588);

    // The PC side's own tools, in a grid with the family's buttons.
    BitBtn5 = Named(new QPushButton(QStringLiteral("Usuń zaznaczone rekordy z PC"), this), "BitBtn5");
    BitBtn3 = Named(new QPushButton(QStringLiteral("&Edytuj towar"), this), "BitBtn3");
    BitBtn10 = Named(new QPushButton(QStringLiteral("&Wydruk bazy  "), this), "BitBtn10");
    QGridLayout* pcButtons = PcButtons();
    // The base buttons are lifted out of the grid. The differing row is detached, and its two
    // widgets are taken out of it before the row is deleted. This way only the layout object is
    // destroyed, and the widgets survive to be placed again below.
    pcButtons->removeWidget(BitBtn9);
    pcButtons->removeWidget(BitBtn2);
    pcButtons->removeItem(DifferingRow());
    DifferingRow()->removeWidget(BitBtnRozne);
    DifferingRow()->removeWidget(LabelRozne);
    delete DifferingRow();
    // The new grid has four rows: show/edit, send/delete, print/undo, and the differing button
    // with its label, which no longer have a row of their own.
    pcButtons->addWidget(BitBtn9, 0, 0);
    pcButtons->addWidget(BitBtn3, 0, 1);
    pcButtons->addWidget(BitBtn2, 1, 0);
    pcButtons->addWidget(BitBtn5, 1, 1);
    pcButtons->addWidget(BitBtn10, 2, 0);
    ButtonCofnij = Named(new QPushButton(QStringLiteral("Cofnij usunięcie"), this), "ButtonCofnij");
    // Starts disabled. FormShow enables it whenever undo_ reports something to take back for the
    // current app state.
    ButtonCofnij->setEnabled(false);
    pcButtons->addWidget(ButtonCofnij, 2, 1);
    pcButtons->addWidget(BitBtnRozne, 3, 0);
    pcButtons->addWidget(LabelRozne, 3, 1);

    // The register side's marks.
    auto* marks = new QGridLayout;
    Button4 = Named(new QPushButton(QStringLiteral("Weryfikuj kody kreskowe"), this), "Button4");
    Button7 = Named(new QPushButton(QStringLiteral("Zaznacz nieużywane towary"), this), "Button7");
    Edit1 = Named(new QLineEdit(QStringLiteral("30"), this), "Edit1");
    // Two characters at most, so the day count entered can be at most 99. MarkUnsoldGoods does
    // nothing when the text does not parse.
    Edit1->setMaxLength(2);
    Edit1->setMaximumWidth(40);
    Edit1->setAccessibleName(QStringLiteral("Zaznacz towary niesprzedawane od dni"));
    BitBtn11 = Named(new QPushButton(QStringLiteral("Zaznacz wg numerów"), this), "BitBtn11");
    Edit3 = Named(new QLineEdit(this), "Edit3");
    Edit4 = Named(new QLineEdit(this), "Edit4");
    Edit3->setMaximumWidth(60);
    Edit4->setMaximumWidth(60);
    // The verification button spans all five columns of the first row, above the two marking rows.
    marks->addWidget(Button4, 0, 0, 1, 5);
    marks->addWidget(Button7, 1, 0);
    marks->addWidget(new QLabel(QStringLiteral("Zaznacz towary niesprzedawane od"), this), 1, 1);
    marks->addWidget(Edit1, 1, 2);
    marks->addWidget(new QLabel(QStringLiteral("dni"), this), 1, 3);
    marks->addWidget(BitBtn11, 2, 0);
    marks->addWidget(Caption(QStringLiteral("od"), Edit3), 2, 1, Qt::AlignRight);
    marks->addWidget(Edit3, 2, 2);
    marks->addWidget(Caption(QStringLiteral("do"), Edit4), 2, 3);
    marks->addWidget(Edit4, 2, 4);
    RegisterSide()->addLayout(marks);

    // The goods' details.
    QWidget* details = DetailColumns()->parentWidget();
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    Image3 = Named(new QLabel(QStringLiteral("PC"), details), "Image3");
    Image4 = Named(new QLabel(QStringLiteral("KASA"), details), "Image4");
    // Image3 and Image4 share cell (0,0). ShowPcDetails and ShowRegisterDetails each show one of
    // them, and ClearDetails hides both.
    for (QLabel* l : {Image3, Image4}) {
        l->setStyleSheet(QStringLiteral("font-weight: bold; color: white; background: #1F3A68; padding: 2px 6px;"));
        l->hide();
    }
    Label32 = Named(new QLabel(details), "Label32");
    Label32->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    grid->addWidget(Image3, 0, 0);
    grid->addWidget(Image4, 0, 0);
    grid->addWidget(Label32, 0, 1, 1, 3);
    Label34 = Detail(grid, details, 1, QStringLiteral("PTU:"), "Label34");
    Label12 = Detail(grid, details, 2, QStringLiteral("Numer grupy towarowej:"), "Label12");
    Label13 = Detail(grid, details, 3, QStringLiteral("Kod:"), "Label13");
    Label15 = Detail(grid, details, 4, QStringLiteral("Numer opakowania:"), "Label15");
    Label16 = Detail(grid, details, 5, QStringLiteral("Cena stała:"), "Label16");
    auto* grid2 = new QGridLayout;
    grid2->setHorizontalSpacing(10);
    grid2->setVerticalSpacing(1);
    grid->setHorizontalSpacing(10);
    // The second grid occupies columns 2–3 of rows 1–5, placing the second column of details
    // beside the first.
    grid->addLayout(grid2, 1, 2, 5, 2);
    Label17 = Detail(grid2, details, 0, QStringLiteral("Sprzedaż na sztuki:"), "Label17");
    Label46 = Detail(grid2, details, 1, QStringLiteral("Indeks tablicy HALO"), "Label46");
    // Built by hand rather than through Detail so that the caption Label52 can carry this window's
    // event filter. A click on it opens the print menu (see eventFilter).
    Label51 = new QLabel(details);
    Label51->setObjectName(QStringLiteral("Label51"));
    Label52 = new QLabel(QStringLiteral("Numer jednostki towarowej"), details);
    Label52->setObjectName(QStringLiteral("Label52"));
    Label52->setBuddy(Label51);
    Label52->installEventFilter(this);
    grid2->addWidget(Label52, 2, 0);
    grid2->addWidget(Label51, 2, 1);
    Label14 = Detail(grid2, details, 3, QStringLiteral("Ilość sprzedanych sztuk:"), "Label14");
    Label42 = Detail(grid2, details, 4, QStringLiteral("Wartość sprzedaży:"), "Label42");
    Label18 = Detail(grid2, details, 5, QStringLiteral("Data ostatniej sprzedaży:"), "Label18");
    DetailColumns()->insertLayout(0, grid, 1);

    // The memory gauges over the options, which go to the top of their column.
    QVBoxLayout* side = Choices();
    // Assumes the first item of Choices is the stretch. Removing it and adding a stretch at the
    // end lets the options rise to the top. The heading inserted later at index 0 and the gauges
    // at 1 and 2 then sit above CheckBox1.
    delete side->takeAt(0);  // the stretch that held the options down
    side->removeWidget(CheckBox1);
    side->insertWidget(0, CheckBox1);
    side->addStretch();
    // Each gauge runs from 0 to 2000, matching the "/2000" text that UpdateGauge writes. It is
    // inserted as one row (caption, bar, count) at index `at` of the side column.
    auto gauge = [&](int at, const QString& caption, const char* barName, const char* labelName, QProgressBar*& bar,
                     QLabel*& label) {
        auto* row = new QHBoxLayout;
        auto* c = new QLabel(caption, this);
        bar = Named(new QProgressBar(this), barName);
        bar->setRange(0, 2000);
        bar->setTextVisible(false);
        bar->setFixedSize(140, 10);
        bar->setAccessibleName(QStringLiteral("Zajęta pamięć ") + caption);
        label = Named(new QLabel(this), labelName);
        row->addWidget(c);
        row->addWidget(bar);
        row->addWidget(label);
        side->insertLayout(at, row);
    };
    side->insertWidget(0, new QLabel(QStringLiteral("Zajęta pamięć:"), this));
    gauge(1, QStringLiteral("PC"), "ProgressBar1", "Label4", ProgressBar1, Label4);
    gauge(2, QStringLiteral("TUVO"), "ProgressBar2", "Label21", ProgressBar2, Label21);

    // ProgressPanel hands back the counter label and the cancel button through its reference
    // parameters. It names only the frame, so the other object names are set just below.
    Panel2 = ProgressPanel("Panel2", QStringLiteral("Trwa importowanie bazy towarowej..."),
                           QStringLiteral("Liczba zaimportowanych towarów:"), Label24, Button1);
    Panel3 = ProgressPanel("Panel3", QStringLiteral("Trwa wysyłanie bazy towarowej..."),
                           QStringLiteral("Liczba wysłanych towarów:"), Label27, Button2);
    Panel5 = ProgressPanel("Panel5", QStringLiteral("Trwa kasowanie bazy towarowej..."),
                           QStringLiteral("Liczba skasowanych towarów:"), Label49, Button3);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label27->setObjectName(QStringLiteral("Label27"));
    Label49->setObjectName(QStringLiteral("Label49"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    // Extra labels start hidden and are appended to the panel's vertical layout, below the cancel
    // button. PanelFor passes them to the base class with their panel.
    auto extra = [](QFrame* panel, QLabel*& label, const char* name, const QString& text) {
        label = new QLabel(text, panel);
        label->setObjectName(QLatin1String(name));
        label->hide();
        panel->layout()->addWidget(label);
    };
    extra(Panel3, Label28, "Label28", QStringLiteral("Drukuję..."));
    extra(Panel3, Label43, "Label43", QStringLiteral("Błędy:"));
    extra(Panel3, Label44, "Label44", QString());
    Label43->setStyleSheet(QStringLiteral("color: red"));
    Label44->setStyleSheet(QStringLiteral("color: red"));
    extra(Panel5, Label50, "Label50", QStringLiteral("Drukuję..."));

    MenuWydruku = new QMenu(this);
    MenuWydruku->setObjectName(QStringLiteral("MenuWydruku"));
    DrukujwedugnumerwPLU1 = MenuWydruku->addAction(QStringLiteral("Drukuj według numerów PLU"));
    Drukujwedugnazw1 = MenuWydruku->addAction(QStringLiteral("Drukuj według nazw"));

    connect(BitBtn5, &QPushButton::clicked, this, &TSynchronizacjaBazyTowarowej::DeleteTickedOnPc);
    // The stored records are put back into the image, and the PC list is rebuilt only if the
    // restore succeeds. The button is disabled either way, so each remembered deletion can be
    // taken back at most once.
    connect(ButtonCofnij, &QPushButton::clicked, this, [this] {
        if (undo_.Restore(s_.image, s_.app)) RebuildPcList();
        ButtonCofnij->setEnabled(false);
    });
    connect(Button4, &QPushButton::clicked, this, &TSynchronizacjaBazyTowarowej::VerifyBarcodes);
    connect(Button7, &QPushButton::clicked, this, &TSynchronizacjaBazyTowarowej::MarkUnsoldGoods);
    connect(BitBtn11, &QPushButton::clicked, this, &TSynchronizacjaBazyTowarowej::TickByNumber);
    connect(BitBtn3, &QPushButton::clicked, this, &TSynchronizacjaBazyTowarowej::EditPcGoods);
    // All three cancel buttons only ask the link to cancel. It is up to the running transfer to
    // notice that request and stop.
    for (QPushButton* cancel : {Button1, Button2, Button3})
        connect(cancel, &QPushButton::clicked, this, [this] { s_.link.RequestCancel(); });
    connect(BitBtn10, &QPushButton::clicked, this, &TSynchronizacjaBazyTowarowej::OpenPrintMenu);
    // false keeps the order in which OpenPrintMenu collected the lines; true sorts them by name.
    connect(DrukujwedugnumerwPLU1, &QAction::triggered, this, [this] { PrintGoods(false); });
    connect(Drukujwedugnazw1, &QAction::triggered, this, [this] { PrintGoods(true); });
}

// Each of the three runs gets this window's own panel, with its counter and cancel button. The
// base version is reached only for a value outside those cases.
TSynchronizacjaTabeli::RunPanel TSynchronizacjaBazyTowarowej::PanelFor(Run run) {
    switch (run) {
        case Run::Read: return {Panel2, Label24, Button1};
        // The write and delete panels also carry the hidden extra labels created in the
        // constructor. The write panel has three (printing, error caption, error text) and the
        // delete panel one.
        case Run::Write: return {Panel3, Label27, Button2, Label28, Label43, Label44};
        case Run::Delete: return {Panel5, Label49, Button3, Label50};
    }
    return TSynchronizacjaTabeli::PanelFor(run);
}

QList<RecordRow> TSynchronizacjaBazyTowarowej::PcRows() { return GoodsRows(s_.image); }

RecordRow TSynchronizacjaBazyTowarowej::RegisterRow(const QByteArray& record) { return RegisterGoodsRow(record); }

// Returns a boxed 380×150 frame with a bold title, a counter row (captioned through a buddy) and a
// right-aligned cancel button. The frame stays hidden until a run shows it.
QFrame* TSynchronizacjaBazyTowarowej::ProgressPanel(const char* name, const QString& title,
                                                    const QString& counterCaption, QLabel*& counter,
                                                    QPushButton*& cancel) {
    auto* panel = Named(new QFrame(this), name);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    auto* t = new QLabel(title, panel);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    layout->addWidget(t);
    auto* row = new QHBoxLayout;
    counter = new QLabel(panel);
    auto* caption = new QLabel(counterCaption, panel);
    caption->setBuddy(counter);
    row->addWidget(caption);
    row->addWidget(counter);
    row->addStretch();
    layout->addLayout(row);
    cancel = new QPushButton(QStringLiteral("Anuluj"), panel);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    panel->setFixedSize(380, 150);
    panel->hide();
    return panel;
}

void TSynchronizacjaBazyTowarowej::OpenPrintMenu() {
    // Rebuilt on every opening from the goods occupied in the image, so a printout reflects the
    // image as it was when the menu opened. PrintGoods reads only this cache.
    printLines_.clear();
    for (int n : OccupiedGoods(s_.image)) printLines_ << GoodsPrintLine(s_.image, n);
    MenuWydruku->popup(QCursor::pos());
}

bool TSynchronizacjaBazyTowarowej::eventFilter(QObject* watched, QEvent* event) {
    // A click on the "Numer jednostki towarowej" caption works as a shortcut for BitBtn10, but
    // only while that button is enabled. The event is then consumed.
    if (watched == Label52 && event->type() == QEvent::MouseButtonRelease && BitBtn10->isEnabled()) {
        OpenPrintMenu();
        return true;
    }
    return TForm::eventFilter(watched, event);
}

void TSynchronizacjaBazyTowarowej::FormShow() {
    // Both tick-all toggles are reset before the base FormShow runs. The undo button follows
    // whether undo_ still holds a deletion for s_.app.
    CheckListBox1->clearSelection();
    ButtonCofnij->setEnabled(undo_.Available(s_.app));
    tickAllPc_ = true;
    tickAllRegister_ = true;
    TSynchronizacjaTabeli::FormShow();
}

void TSynchronizacjaBazyTowarowej::ListsChanged() {
    // The gauges show the row count of each list. With 150 rows, the bar stands at 150 of 2000 and
    // the label reads "150/2000".
    UpdateGauge(ProgressBar1, Label4, CheckListBox1->Count());
    UpdateGauge(ProgressBar2, Label21, CheckListBox2->Count());
}

void TSynchronizacjaBazyTowarowej::UpdateGauge(QProgressBar* bar, QLabel* label, int count) {
    bar->setValue(count);
    label->setText(QString::number(count) + QStringLiteral("/2000"));
    // The colour for this count comes from MemoryGaugeColour and is applied through a stylesheet
    // on the bar's chunk.
    const GaugeColour c = MemoryGaugeColour(count);
    bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: rgb(%1, %2, %3); }")
                           .arg(c.red)
                           .arg(c.green)
                           .arg(c.blue));
}

void TSynchronizacjaBazyTowarowej::DeleteTickedOnPc() {
    const int count = int(TickedRows(CheckListBox1).size());
    if (count == 0) return;
    // Asked first, naming how many; "Cofnij usunięcie" takes it back until the next save.
    if (s_.prompts.Ask(QStringLiteral("Usunąć z bazy PC zaznaczone towary (%1)?").arg(count), PromptButtons::YesNo,
                       PromptIcon::Question, QStringLiteral("Zelk Tuvo")) != PromptAnswer::Yes)
        return;
    // The snapshot is taken before any record is removed, so one undo brings back every goods item
    // deleted in this call. Its text carries the count, e.g. "3 towarów".
    undo_.Remember(s_.image, s_.app, QStringLiteral("%1 towarów").arg(count));
    ButtonCofnij->setEnabled(true);
    // The current row is kept by index and restored only if it still exists. With 10 rows, row 5
    // current and 2 deleted, the rebuilt list has 8 rows and row 5 is selected again, which may
    // now be a different goods item.
    const int remembered = CheckListBox1->CurrentRow();
    for (const TickedRow& t : TickedRows(CheckListBox1)) DeleteGoods(s_.image, s_.app, t.number);
    RebuildPcList();
    if (remembered >= 0 && remembered < CheckListBox1->Count()) CheckListBox1->SetCurrentRow(remembered);
}

void TSynchronizacjaBazyTowarowej::VerifyBarcodes() {
    // Refuses while a transfer runs. The register goods are read first, so mirror holds fresh
    // records before the comparison.
    if (TransferRunning()) return;
    ReadRegisterGoods();
    RegisterLink& link = s_.link;
    // Rows are compared by index up to the shorter list. Each row's PLU comes from the register
    // list, and the PC barcode for that PLU is compared with the register's normalised barcode.
    const int n = qMin(CheckListBox1->Count(), CheckListBox2->Count());
    // Counts the exchanges: it starts at kSingleFrame and grows by one for each corrected goods
    // item.
    uint16_t frame = kSingleFrame;
    bool differences = false;
    {
        // The scope closes before the messages below, so the window is usable again when the
        // prompt appears.
        TransferScope scope(this);  // the corrections go out with the window disabled
        for (int row = 0; row < n; ++row) {
            const int plu = CheckListBox2->Number(row);
            const QByteArray pc = GoodsBarcode(s_.image, plu);
            const QByteArray reg =
                NormalisedBarcode(mirror.Record(plu).mid(reggoods::kBarcode, goods::kBarcodeWidth));
            if (pc == reg) continue;
            differences = true;
            // The PC record for this PLU is sent to the register's goods table. The last numeric
            // value of Exchange alternates through LowByteIsOne as the frame counter advances.
            TransactRecord(link, s_.image, RegisterTable::Goods, frame, plu, 0,
                       Exchange{false, true, AckStyle::Plain, 0, LowByteIsOne(frame) ? 1000 : 450, {}});
            ++frame;
        }
    }
    if (differences) {
        s_.prompts.Message(QStringLiteral("Wykryto nieprawidłowości, zaprogramowano błędne towary, wykonaj weryfikację "
                                          "ponownie w celu potwierdzenia poprawności danych."));
        // After corrections, the register is read again so the list shows what it now holds. The
        // success message reports n, the number of rows compared.
        ReadRegisterGoods();
    } else {
        s_.prompts.Message(QStringLiteral("Poprawnie zweryfikowano ") + QString::number(n) +
                           QStringLiteral(" towarów. Nie stwierdzono błędów."));
    }
}

void TSynchronizacjaBazyTowarowej::MarkUnsoldGoods() {
    RebuildRegisterList();
    // Text that does not parse leaves the list as it was after the rebuild. Otherwise, each
    // register row whose mirror record UnsoldFor reports as unsold for that many days up to today
    // gets ticked.
    const auto days = ParseInteger(Edit1->text());
    if (!days) return;
    const QDate today = s_.clock.Now().date();
    CheckListBox2->TickWhere(
        [&](int row) { return UnsoldFor(mirror.Record(CheckListBox2->Number(row)), today, int(*days)); });
}

void TSynchronizacjaBazyTowarowej::TickByNumber() {
    // An empty field defaults to 1 or 2000. Unparsable fields, or a "do" below the "od", only show
    // an error.
    const auto from = Edit3->text().isEmpty() ? std::optional<qint64>(1) : ParseInteger(Edit3->text());
    const auto to = Edit4->text().isEmpty() ? std::optional<qint64>(2000) : ParseInteger(Edit4->text());
    if (!from || !to || *to < *from) {
        s_.prompts.Message(QStringLiteral("Błędnie wypełnione pola!"));
        return;
    }
    // 0 is raised to 1 and the upper bound is capped at 2000. For example, "0" to "5000" ticks
    // PLUs 1–2000, empty to "50" ticks 1–50, and "10" to "5" is refused.
    const qint64 low = *from == 0 ? 1 : *from;
    const qint64 high = qMin<qint64>(*to, 2000);
    CheckListBox2->TickWhere([&](int row) {
        const int plu = CheckListBox2->Number(row);
        return plu >= low && plu <= high;
    });
}

void TSynchronizacjaBazyTowarowej::EditPcGoods() {
    // Works on the current row, not on ticked rows. The PC list is rebuilt after the dialog
    // returns, to show the edits.
    const int row = CheckListBox1->CurrentRow();
    if (row < 0 || !editDialog_) return;
    editDialog_->Edit(CheckListBox1->Number(row));
    RebuildPcList();
}

void TSynchronizacjaBazyTowarowej::ClearDetails() {
    for (QLabel* l : {Label32, Label34, Label12, Label13, Label15, Label16, Label17, Label46, Label51, Label14,
                      Label42, Label18})
        l->clear();
    Image3->hide();
    Image4->hide();
}

namespace {
// A zero flag shows "NIE"; any other value shows "TAK".
QString YesNo(int flag) { return flag ? QStringLiteral("TAK") : QStringLiteral("NIE"); }
// Zero means none, so "Brak" is shown instead of the number.
QString OrNone(int v) { return v ? QString::number(v) : QStringLiteral("Brak"); }
}  // namespace

void TSynchronizacjaBazyTowarowej::ShowPcDetails(const QByteArray& record) {
    Image3->show();
    Image4->hide();
    // The first word of the list record is the goods number, which is used to read the full fields
    // from the image. The sales labels are set only on the register side.
    const GoodsFields g = ReadGoodsRecord(s_.image, Word(record.constData()));
    Label32->setText(g.name);
    Label34->setText(QString(QLatin1Char(g.vat)));
    Label12->setText(QString::number(g.group));
    Label13->setText(g.barcode);
    Label15->setText(OrNone(g.packaging));
    Label16->setText(YesNo(g.fixedPrice));
    Label17->setText(YesNo(g.byPieces));
    Label46->setText(OrNone(g.halo));
    Label51->setText(OrNone(g.unit));
}

void TSynchronizacjaBazyTowarowej::ShowRegisterDetails(const QByteArray& r) {
    Image3->hide();
    Image4->show();
    const char* p = r.constData();
    // The register record is read at fixed offsets. Byte fields are cast to uint8_t so that values
    // above 127 show as positive numbers.
    Label32->setText(FromCp1250Field(p + reggoods::kName, goods::kNameWidth));
    Label34->setText(QString(QLatin1Char(p[reggoods::kVat])));
    Label12->setText(QString::number(uint8_t(p[reggoods::kGroup])));
    Label13->setText(QString::fromLatin1(NormalisedBarcode(r.mid(reggoods::kBarcode, goods::kBarcodeWidth))));
    Label15->setText(OrNone(uint8_t(p[reggoods::kPackaging])));
    Label16->setText(YesNo(p[reggoods::kFixedPrice]));
    Label17->setText(YesNo(p[reggoods::kByPieces]));
    Label46->setText(OrNone(uint8_t(p[reggoods::kHalo])));
    Label51->setText(OrNone(uint8_t(p[reggoods::kUnit])));
    // Integer division by 10000, so a stored 25000 shows as 2.
    Label14->setText(QString::number(Long(p + reggoods::kQuantitySold) / 10000));
    Label42->setText(FormatHundredths(Long(p + reggoods::kValueSold)));
    Label18->setText(LastSaleText(r));
}

QStringList TSynchronizacjaBazyTowarowej::PrintLines(bool byName) const {
    // Works on a copy so the cached collection order survives. Unsorted lines keep the order in
    // which OccupiedGoods returned them.
    QStringList lines = printLines_;
    if (byName) std::sort(lines.begin(), lines.end(), PolishLess);
    QStringList printed;
    for (const QString& line : lines) printed << PrintedLine(line);
    return printed;
}

void TSynchronizacjaBazyTowarowej::PrintGoods(bool byName) {
    const QStringList lines = PrintLines(byName);
    // The lines are captured by value, so the layout callback can run for every page size the
    // printing code asks for.
    PrintListPages(s_.prompts, ListFont::Regular, [lines](const PageMetrics& m) { return LayoutGoodsLines(lines, m); });
}
