/*
 * Shows one cashier's ten quick keys as a drag-and-drop board that changes the image directly,
 * with no local copy. A goods row dragged from GoodsDragList carries its number under GoodsMime. A
 * QuickKeyList accepts only that format and calls GoodsDropped, which adds the goods with Edit1's
 * quantity through AddToQuickKey. A key's line dragged out carries "key,entry" under EntryMime,
 * which only the bin accepts, and EntryBinned removes that entry. After each change LoadKeys
 * rebuilds all ten lists from the image. Keys are sent to the register one at a time from a
 * context menu, or all together.
 */
#include "keys/Klawiszeszybkie.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "common/clock.h"
#include "common/prompts.h"
#include "goods/goodstable.h"
#include "image/databaseedits.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "keys/keysend.h"
#include "keys/quickkeys.h"
#include "link/frames.h"
#include "link/registerlink.h"

using namespace layout;

// The two formats keep the targets apart. A key line dropped on another key, or goods dropped on
// the bin, find no format they accept and are refused.
QString TProgramowanieKlawiszySzybkich2::GoodsMime() { return QStringLiteral("application/x-zelk-tuvo-goods"); }
QString TProgramowanieKlawiszySzybkich2::EntryMime() { return QStringLiteral("application/x-zelk-tuvo-quickkey"); }

QuickKeyList::QuickKeyList(TProgramowanieKlawiszySzybkich2* board, int k, QWidget* parent)
    : QListWidget(parent), key(k), board_(board) {
    // Drops on a list view land on its viewport, so the viewport must accept drops as well as the
    // list.
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    viewport()->setAcceptDrops(true);
}

// Enter and move both check the format, so the list stays a valid target while the pointer moves
// over its rows.
void QuickKeyList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(TProgramowanieKlawiszySzybkich2::GoodsMime())) event->acceptProposedAction();
    else event->ignore();
}

void QuickKeyList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(TProgramowanieKlawiszySzybkich2::GoodsMime())) event->acceptProposedAction();
    else event->ignore();
}

void QuickKeyList::dropEvent(QDropEvent* event) {
    const QByteArray goods = event->mimeData()->data(TProgramowanieKlawiszySzybkich2::GoodsMime());
    // A payload that is not a number gives toInt() 0, which GoodsDropped treats like a drop on no
    // key. The list adds no item itself; LoadKeys rebuilds it from the image.
    if (goods.isEmpty()) return event->ignore();
    event->acceptProposedAction();
    board_->GoodsDropped(goods.toInt(), key);
}

// The payload is "key,entry", where entry is the record index that LoadKeys stored in UserRole,
// not the list row, because empty entries get no line. For key 3 with goods in entries 0 and 2,
// the rows are 0 and 1, and dragging the second sends "3,2". The drag itself removes nothing; the
// bin does that.
void QuickKeyList::startDrag(Qt::DropActions) {
    QListWidgetItem* item = currentItem();
    if (!item) return;
    auto* mime = new QMimeData;
    mime->setData(TProgramowanieKlawiszySzybkich2::EntryMime(),
                  QByteArray::number(key) + ',' + QByteArray::number(item->data(Qt::UserRole).toInt()));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

GoodsDragList::GoodsDragList(TProgramowanieKlawiszySzybkich2* board, QWidget* parent)
    : RecordsList(parent, "ListBox1", QStringLiteral("Baza towarowa PC"),
                  {.headings = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Cena"),
                                QStringLiteral("PTU"), QStringLiteral("Kod")},
                   .numeric = {0, 2},
                   .hidden = {4},  // found by its barcode, not shown
                   .chars = {4, 26, 9, 3, 13},
                   .ticks = false}),
      board_(board) {
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

// Carries the value Number gives for the current row; with no current row no drag starts. A drop
// accepted by a key is handled by that key's dropEvent.
void GoodsDragList::startDrag(Qt::DropActions) {
    const int row = CurrentRow();
    if (row < 0) return;
    auto* mime = new QMimeData;
    mime->setData(TProgramowanieKlawiszySzybkich2::GoodsMime(), QByteArray::number(Number(row)));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Dropped on no key: the quantity field is still put right.
    if (drag->exec(Qt::CopyAction) == Qt::IgnoreAction) board_->GoodsDropped(0, 0);
}

// The bin accepts only EntryMime, so goods from the goods list cannot be dropped on it.
QuickKeyBin::QuickKeyBin(TProgramowanieKlawiszySzybkich2* board, QWidget* parent) : QLabel(parent), board_(board) {
    setAcceptDrops(true);
    setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(48, 48));
    setAccessibleName(QStringLiteral("Kosz"));
}

void QuickKeyBin::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(TProgramowanieKlawiszySzybkich2::EntryMime())) event->acceptProposedAction();
    else event->ignore();
}

void QuickKeyBin::dropEvent(QDropEvent* event) {
    // Anything that does not split into exactly two parts is refused. The entry index is
    // range-checked later, in RemoveQuickKeyEntry.
    const QList<QByteArray> parts = event->mimeData()->data(TProgramowanieKlawiszySzybkich2::EntryMime()).split(',');
    if (parts.size() != 2) return event->ignore();
    event->acceptProposedAction();
    board_->EntryBinned(parts[0].toInt(), parts[1].toInt());
}

TProgramowanieKlawiszySzybkich2::TProgramowanieKlawiszySzybkich2(Services& services, QWidget* parent)
    : TForm(services, parent) {
    setObjectName(QStringLiteral("TProgramowanieKlawiszySzybkich2"));
    setWindowTitle(QStringLiteral("Programowanie klawiszy szybkich"));
    auto* outer = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    outer->addLayout(left);
    ListBox1 = new GoodsDragList(this, this);
    auto* title = new QLabel(QStringLiteral("Baza towarowa PC"), this);
    title->setBuddy(ListBox1);
    left->addWidget(title);
    left->addWidget(ListBox1, 1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right, 1);
    auto* top = new QHBoxLayout;
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    Edit1 = Named(new QLineEdit(QStringLiteral("1,0000"), this), "Edit1");
    Edit1->setMaxLength(9);
    Edit1->setMaximumWidth(90);
    top->addWidget(Caption(QStringLiteral("Kasjer:"), ComboBox1));
    top->addWidget(ComboBox1, 1);
    top->addWidget(Caption(QStringLiteral("Dodawana ilość:"), Edit1));
    top->addWidget(Edit1);
    right->addLayout(top);
    auto* grid = new QGridLayout;
    KeyMenu = new QMenu(this);
    KeyMenu->setObjectName(QStringLiteral("KeyMenu"));
    QAction* sendOne = KeyMenu->addAction(QStringLiteral("Wyślij do kasy"));
    for (int k = 1; k <= 10; ++k) {
        auto* list = new QuickKeyList(this, k, this);
        list->setObjectName(QStringLiteral("ListBoxF%1").arg(k));
        list->setAccessibleName(QStringLiteral("F%1").arg(k));
        list->setFont(ListBox1->font());
        // Four lines at least (it scrolls): five lists of five lines were taller
        // than a 768-pixel screen with a font of wide line spacing.
        list->setMinimumHeight(QFontMetrics(list->font()).lineSpacing() * 4 + 8);
        // All lists share the one "Wyślij do kasy" action, so the list's key is stored in menuKey_
        // before the menu opens and read back when the action fires.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, k, list](const QPoint& at) {
            menuKey_ = k;
            KeyMenu->popup(list->mapToGlobal(at));
        });
        auto* ends = new QCheckBox(QStringLiteral("Kończenie paragonu"), this);
        ends->setObjectName(QStringLiteral("KonczenieParagonuF%1").arg(k));
        ends->setAccessibleName(QStringLiteral("Kończenie paragonu F%1").arg(k));
        // clicked fires only for a user's click, not for setChecked, so LoadKeys setting the boxes
        // writes nothing back. A click writes the flag for the current cashier straight to the
        // image.
        connect(ends, &QCheckBox::clicked, this, [this, k](bool on) {
            SetQuickKeyEndsReceipt(s_.image, s_.app, Cashier(), k, on);
        });
        auto* cell = new QVBoxLayout;
        auto* head = new QHBoxLayout;
        head->addWidget(Caption(QStringLiteral("F%1").arg(k), list));
        head->addStretch();
        head->addWidget(ends);
        cell->addLayout(head);
        cell->addWidget(list);
        // Two keys to a row: F1 and F2 on row 0, F9 and F10 on row 4.
        grid->addLayout(cell, (k - 1) / 2, (k - 1) % 2);
        Keys << list;
        EndsReceipt << ends;
    }
    right->addLayout(grid, 1);
    auto* bottom = new QHBoxLayout;
    auto* help = new QLabel(QStringLiteral("Aby dodać towar do klawisza szybkiego przeciągnij\ngo z listy towarów, do wybranego klawisza."), this);
    auto* helpBin = new QLabel(QStringLiteral("Aby usunąć przypisanie towaru do\nklawisza szybkiego, przeciągnij\nwybrany towar na ikonę kosza"), this);
    Image1 = new QuickKeyBin(this, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(helpBin);
    bottom->addWidget(Image1);
    right->addLayout(bottom);
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Wyślij do kasy wszystkie klawisze"), this), "BitBtn1");
    // Everything the board does by dragging, the form-based editor does from the keyboard.
    Button2 = Named(new QPushButton(QStringLiteral("Edycja &formularzem..."), this), "Button2");
    auto* boardButtons = new QHBoxLayout;
    boardButtons->addWidget(Button2);
    boardButtons->addStretch();
    boardButtons->addWidget(BitBtn1);
    right->addLayout(boardButtons);

    Panel7 = WaitPanel("Panel7");

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { LoadKeys(); });
    connect(sendOne, &QAction::triggered, this, [this] { SendKey(menuKey_); });
    connect(BitBtn1, &QPushButton::clicked, this, &TProgramowanieKlawiszySzybkich2::SendAllKeys);
    connect(Button2, &QPushButton::clicked, this, [this] {
        // If the program has not set openKeyEditor, the button does nothing.
        if (!openKeyEditor) return;
        openKeyEditor();
        LoadKeys();  // what the editor saved shows on the board
    });
}

// An empty combo (index −1) counts as cashier 1.
int TProgramowanieKlawiszySzybkich2::Cashier() const { return qMax(ComboBox1->currentIndex(), 0) + 1; }

void TProgramowanieKlawiszySzybkich2::FormShow() {
    ListBox1->SetRows(GoodsRows(s_.image));
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    ComboBox1->addItems(CashierEntries(s_.image));
    // Index 0 is set with signals blocked, so LoadKeys runs only once, below, for cashier 1.
    ComboBox1->setCurrentIndex(0);
    ComboBox1->blockSignals(false);
    LoadKeys();
}

void TProgramowanieKlawiszySzybkich2::LoadKeys() {
    const int cashier = Cashier();
    // A goods number above 2000 in any of this cashier's keys counts as damage. ClearQuickKeys
    // then wipes the whole quick-key area, every cashier's keys included, and the loop below reads
    // from the cleared image.
    if (QuickKeysDamaged(s_.image, cashier)) {
        ClearQuickKeys(s_.image, s_.app);
        s_.prompts.Message(QStringLiteral(
            "Wykryto błąd bazy klawiszy szybkich! Klawisze szybkie zostały skasowane, a baza danych naprawiona."));
    }
    for (int k = 1; k <= 10; ++k) {
        QListWidget* list = Keys[k - 1];
        list->clear();
        const QuickKeyRecord r = ReadQuickKey(s_.image, cashier, k);
        for (int i = 0; i < int(r.entries.size()); ++i) {
            const QuickKeyEntry& e = r.entries[i];
            // Empty entries (goods 0) get no line. Each line keeps its record index in UserRole
            // for a later drag to the bin.
            if (e.goods == 0) continue;
            const QString name = GoodsName(s_.image, e.goods);
            auto* item = new QListWidgetItem(QuickKeyLine(name, e.quantity), list);
            item->setData(Qt::UserRole, i);
        }
        EndsReceipt[k - 1]->setChecked(r.endsReceipt);
    }
}

void TProgramowanieKlawiszySzybkich2::GoodsDropped(int goods, int key) {
    QString field = Edit1->text();
    // QuickKeyQuantity may rewrite the field, turning a dot into a comma, and the rewritten text
    // is put back even when the quantity is refused. For example, "2.5" becomes "2,5" and is
    // stored as 25000.
    const std::optional<int32_t> quantity = QuickKeyQuantity(field);
    Edit1->setText(field);
    // A refused quantity adds nothing and leaves focus in the field so it can be corrected.
    if (!quantity) {
        Edit1->setFocus();
        return;
    }
    // Goods 0 or key 0, as from a drag dropped nowhere, only reloads the lists. A real drop also
    // writes the key's current end-of-receipt box into the record.
    if (goods > 0 && key >= 1 && key <= 10)
        AddToQuickKey(s_.image, s_.app, Cashier(), key, goods, *quantity, EndsReceipt[key - 1]->isChecked());
    LoadKeys();
}

void TProgramowanieKlawiszySzybkich2::EntryBinned(int key, int entry) {
    // Only the key is checked here; the entry index is checked inside RemoveQuickKeyEntry.
    if (key < 1 || key > 10) return;
    RemoveQuickKeyEntry(s_.image, s_.app, Cashier(), key, entry);
    LoadKeys();
}

void TProgramowanieKlawiszySzybkich2::SendKey(int key) {
    // Key 0, menuKey_'s value before any menu has opened, is ignored. TransferRun uses Panel7, and
    // a false run sends nothing.
    if (key < 1 || key > 10) return;
    TransferRun run(this, nullptr, Panel7);
    if (!run) return;
    TellOutcome(ProgramQuickKey(s_.link, s_.image, 0x8001, Cashier(), key),
                QStringLiteral("Klawisz %1 kasjera %2 zapisano w kasie.").arg(key).arg(Cashier()));
}

void TProgramowanieKlawiszySzybkich2::SendAllKeys() {
    TransferRun run(this, nullptr, Panel7);
    if (!run) return;
    for (int k = 1; k <= 10; ++k) {
        run.Progress();
        // Keys 1–9 pass their own number as the first argument; key 10 passes 0x800A.
        const Answer a = ProgramQuickKey(s_.link, s_.image, uint16_t(k == 10 ? 0x800A : k), Cashier(), k);
        // Pauses 300 ms through s_.clock after each key's answer, before the next key.
        s_.clock.Sleep(300);
        // The first key the register refuses ends the run.
        if (!TellOutcome(a, QStringLiteral("Klawisz %1 kasjera %2 zapisano w kasie.").arg(k).arg(Cashier()))) return;
    }
    // Reached only when all ten keys were accepted.
    StatusLine()->setText(QStringLiteral("Klawisze kasjera %1 zapisano w kasie.").arg(Cashier()));
}
