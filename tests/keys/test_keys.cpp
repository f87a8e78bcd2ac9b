// Function keys and sales-function keys programmed into the simulated register.
#include <QtTest>
#include <QComboBox>
#include <QPushButton>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>

#include "image/imagestore.h"
#include "image/layout.h"
#include "image/smalltables.h"
#include "image/workimage.h"
#include <QRadioButton>
#include <QTableView>

#include "keys/Edycjaklawiszyszybkich.h"
#include "keys/Klawiszefunkcyjne.h"
#include "keys/Klawiszeszybkie.h"
#include "keys/quickkeys.h"
#include "keys/Klawiszeszybkiesprzedazy.h"
#include "keys/keysend.h"
#include "link/registererrors.h"
#include "simstate.h"
#include "support/guifixture.h"
#include "support/simharness.h"
#include "support/testsupport.h"

// Each private slot runs as a separate test case under QTEST_MAIN, and each builds its own
// fixture, so no state carries over from one case to the next.
class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void functionCodes();
    void functionKeys();
    void salesFunctionKeys();
    void quickKeyDrops();
    void quickKeyRepairAndSend();
    void quickKeyForm();
};

namespace {
// A drop as the drag ends over the widget (a list takes drops on its viewport).
void Drop(QWidget* widget, const QString& mime, const QByteArray& data) {
    // qobject_cast returns null for widgets that are not scroll areas, so a plain widget such as
    // the image label gets both events itself.
    auto* list = qobject_cast<QAbstractScrollArea*>(widget);
    QWidget* target = list ? list->viewport() : widget;
    // Both events hold a pointer to this stack object, which is enough because sendEvent delivers
    // synchronously before the function returns.
    QMimeData m;
    m.setData(mime, data);
    // The drag enters first, as it does under the mouse; the drop goes where it entered.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent e(QPointF(5, 5), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}
// The price is stored in hundredths: goods 1 gets 100, which the quick-key board lists as "1,00".
void PutGoods(WorkImage& image, int n) {
    GoodsFields g;
    g.number = n;
    g.name = QStringLiteral("Towar %1").arg(n);
    g.price = uint32_t(100 * n);
    WriteGoodsRecord(image, g);
}
}  // namespace

void TestKeys::functionCodes() {
    // The mapping from index to code is not the identity. Index 0 gives 16, indexes 1 to 15 keep
    // their own value, and from index 16 the codes jump to 25. So the last index, 22, gives 31.
    QCOMPARE(FunctionKeyNames().size(), 23);
    QCOMPARE(FunctionKeyCode(0), uint8_t(16));
    QCOMPARE(FunctionKeyCode(1), uint8_t(1));
    QCOMPARE(FunctionKeyCode(15), uint8_t(15));
    QCOMPARE(FunctionKeyCode(16), uint8_t(25));
    QCOMPARE(FunctionKeyNames()[22], QStringLiteral("Raport grup towarowych (zerujący)"));
    QCOMPARE(FunctionKeyCode(22), uint8_t(31));
}

void TestKeys::functionKeys() {
    GuiFixture f;
    SimHarness& h = f.Connect();
    TProgramowanieKlawiszyFunkcyjnych w(f.t.services);
    w.show();
    w.ComboBox1->setCurrentIndex(2);
    // Function index 22 has code 31 (0x1F), which is the third byte of the second frame below; the
    // first key keeps index 0, whose code 16 (0x10) shows in the first frame.
    w.Functions[1]->setCurrentIndex(22);
    w.SendButtons[0]->click();
    w.SendButtons[1]->click();
    QCOMPARE(h.Received('O'), (QList<QByteArray>{RegisterFrame(13, 0x8001, 'O', Hex("03 01 10 00")),
                                                  RegisterFrame(13, 0x8001, 'O', Hex("03 02 1F 00"))}));
    // Two sends give exactly two 650 ms pauses, so no pause is taken before the first frame or
    // left over.
    QCOMPARE(f.t.clock.pauses.count(650), 2);  // after each acceptance
    // The simulator stored code 31 itself, not the index 22 that was picked in the combo box.
    h.sim.WithState([](SimState& s) { QCOMPARE(uint8_t(s.functionKeys[21]), uint8_t(31)); });
    // All keys: the first refusal ends the run, shown with its text.
    h.sim.ClearLog();
    // The fault rule makes the simulator refuse the third 'O' frame with error 18. Three frames
    // are therefore received and none after it.
    h.AddFault(QStringLiteral("O:3:error:18"));
    w.BitBtn2->click();
    QCOMPARE(h.Received('O').size(), 3);
    QCOMPARE(f.t.prompts.Texts(), QStringList{RegisterErrorMessage(18)});
    // The button is enabled again after a failed run.
    QVERIFY(w.BitBtn2->isEnabled());
}

void TestKeys::salesFunctionKeys() {
    GuiFixture f;
    SimHarness& h = f.Connect();
    TKlawiszeSzybkieSprzedazy w(f.t.services);
    w.show();
    // These checks tie the arrays to the named combo boxes. The Numbers entries step by two (11,
    // 13), so the names are not consecutive across arrays.
    QCOMPARE(w.Functions[0]->objectName(), QStringLiteral("ComboBox1"));
    QCOMPARE(w.Numbers[0]->objectName(), QStringLiteral("ComboBox11"));
    QCOMPARE(w.Numbers[1]->objectName(), QStringLiteral("ComboBox13"));
    QCOMPARE(w.Kinds[9]->objectName(), QStringLiteral("ComboBox31"));
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("Button11")));  // no "Odśwież" with nothing behind it
    w.ComboBox12->setCurrentIndex(1);
    w.Functions[3]->setCurrentText(QStringLiteral("Szybkie storno"));
    w.Kinds[3]->setCurrentIndex(1);
    w.Numbers[3]->setCurrentIndex(4);
    w.SendButtons[3]->click();
    // QTRY_COMPARE keeps polling until the count reaches one or the timeout runs out.
    QTRY_COMPARE(h.Received('X').size(), 1);
    QCOMPARE(h.Received('X')[0], RegisterFrame(14, 0x8001, 'X', Hex("02 04 03 01 05")));
}

void TestKeys::quickKeyDrops() {
    TestServices t;
    for (int n = 1; n <= 6; ++n) PutGoods(t.image, n);
    // Only cashier 2 is written. Cashier 1 still appears as "Kierownik", while empty slot 4
    // appears as its bare number.
    t.image.WriteBytesAt(kCashierTable.area.Offset(2), CashierRecord{2, QStringLiteral("Ewa")}.Encode());
    TProgramowanieKlawiszySzybkich2 w(t.services);
    w.show();
    // The line is the number padded to four columns, the name, twenty spaces, and then the price
    // with its letter.
    QCOMPARE(w.ListBox1->Line(0), QStringLiteral("   1. Towar 1") + QString(20, ' ') + QStringLiteral("1,00 A"));
    QCOMPARE(w.ComboBox1->itemText(0), QStringLiteral("1 Kierownik"));  // a new database has its manager
    QCOMPARE(w.ComboBox1->itemText(3), QStringLiteral("4"));
    QCOMPARE(w.ComboBox1->itemText(1), QStringLiteral("2 Ewa"));
    // Without a mouse: the form-based editor opens from the board, and what it
    // saves shows on the board at once.
    bool opened = false;
    // The hook stands in for the form editor. It writes a one-entry record for cashier 1, key 5,
    // and the board has to reload it without any further call.
    w.openKeyEditor = [&] {
        opened = true;
        t.image.WriteBytesAt(layout::QuickKeyOffset(1, 5), Hex("01 05 01 0300 10270000 0000 00000000 0000 00000000 0000 00000000 0000 00000000 00"));
    };
    w.Button2->click();
    QVERIFY(opened);
    QCOMPARE(w.Keys[4]->count(), 1);
    // The 34 bytes cleared match one key record at QuickKeyOffset. LoadKeys then rereads key 5 as
    // empty.
    t.image.ClearBytes(layout::QuickKeyOffset(1, 5), 34);
    w.LoadKeys();
    const QString goods = TProgramowanieKlawiszySzybkich2::GoodsMime();
    // Six goods on one key: five entries, the sixth last.
    for (int n = 1; n <= 6; ++n) Drop(w.Keys[0], goods, QByteArray::number(n));
    QCOMPARE(w.Keys[0]->count(), 5);
    // The quantity is shown with four decimals, which suggests storage in ten-thousandths (1 shows
    // as 1,0000).
    QCOMPARE(w.Keys[0]->item(4)->text(), QStringLiteral("Towar 6    1,0000"));
    QuickKeyRecord r = ReadQuickKey(t.image, 1, 1);
    QCOMPARE(r.count, 5);
    QCOMPARE(r.entries[4].goods, 6);
    QCOMPARE(r.entries[3].goods, 4);
    QVERIFY(t.app.databaseModified);
    // The middle of three removed: the count stays 3 and the next drop is entry 4.
    for (int n = 1; n <= 3; ++n) Drop(w.Keys[1], goods, QByteArray::number(n));
    // The entry drag "2,1" onto the image removes the entry at index 1 of key 2. It leaves a zero
    // hole and does not shift the later entries.
    Drop(w.Image1, TProgramowanieKlawiszySzybkich2::EntryMime(), "2,1");
    r = ReadQuickKey(t.image, 1, 2);
    QCOMPARE(r.count, 3);
    QCOMPARE(r.entries[1].goods, 0);
    QCOMPARE(w.Keys[1]->count(), 2);
    Drop(w.Keys[1], goods, "5");
    // The next goods goes after the hole, at index 3, and does not refill index 1.
    QCOMPARE(ReadQuickKey(t.image, 1, 2).entries[3].goods, 5);
    // Quantities: 0 and 100 do nothing; "2.5" is 2,5 and 25000.
    for (const char* bad : {"0", "100"}) {
        w.Edit1->setText(QString::fromLatin1(bad));
        Drop(w.Keys[2], goods, "1");
        QCOMPARE(w.Keys[2]->count(), 0);
    }
    // A dot is accepted and written back with a comma. 2.5 is stored as 2.5 × 10000 = 25000.
    w.Edit1->setText("2.5");
    Drop(w.Keys[2], goods, "1");
    QCOMPARE(w.Edit1->text(), QStringLiteral("2,5"));
    QCOMPARE(ReadQuickKey(t.image, 1, 3).entries[0].quantity, 25000);
    // Dropped on nothing: the field is still put right, nothing stored.
    w.Edit1->setText("1.5");
    w.GoodsDropped(4, 0);
    QCOMPARE(w.Edit1->text(), QStringLiteral("1,5"));
    // The ends-receipt box goes straight into the record; another cashier has its own keys.
    w.EndsReceipt[2]->click();
    QVERIFY(ReadQuickKey(t.image, 1, 3).endsReceipt);
    // Index 1 is cashier 2 ("Ewa"). Changing it reloads both the lists and the checkboxes from
    // that cashier's records, which are empty.
    w.ComboBox1->setCurrentIndex(1);
    QCOMPARE(w.Keys[0]->count(), 0);
    QVERIFY(!w.EndsReceipt[2]->isChecked());
}

void TestKeys::quickKeyRepairAndSend() {
    GuiFixture f;
    SimHarness& h = f.Connect();
    for (int n = 1; n <= 3; ++n) PutGoods(f.t.image, n);
    // The simulator needs goods 1 to 3 in its own table as well.
    h.sim.WithState([&](SimState& s) {
        for (int n = 1; n <= 3; ++n) s.goods.Set(n, RegisterGoods(n, QStringLiteral("Towar %1").arg(n), 'A', 100, "1", 1));
    });
    // Cashier 1, key 1 gets goods 2 with quantity 15000 (1,5) and the ends-receipt flag set.
    AddToQuickKey(f.t.image, f.t.app, 1, 1, 2, 15000, true);
    TProgramowanieKlawiszySzybkich2 w(f.t.services);
    w.show();
    w.BitBtn1->click();
    QList<int> numbers;
    // Bytes 4 and 5 of each 'S' frame hold the key number, least significant byte first.
    for (const QByteArray& frame : h.Received('S')) numbers << (uint8_t(frame[4]) | uint8_t(frame[5]) << 8);
    // A full run sends ten frames. Only the tenth has the top bit set (0x800A).
    QCOMPARE(numbers, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0x800A}));
    // The bytes 98 3A 00 00 are 15000, least significant byte first, as set by AddToQuickKey
    // above.
    QCOMPARE(h.Received('S')[0], RegisterFrame(44, 1, 'S', Hex("01 01 01 02 00 98 3A 00 00") + QByteArray(24, '\0') +
                                                             Hex("01 00")));
    // There is one 300 ms pause for each of the ten frames.
    QCOMPARE(f.t.clock.pauses.count(300), 10);
    // One key from its menu: frame 0x8001.
    h.sim.ClearLog();
    w.SendKey(3);
    // Bytes 01 80 are 0x8001, so a single key goes out with the top bit set, just like the last
    // frame of a run.
    QCOMPARE(h.Received('S').value(0).mid(4, 3), Hex("01 80 53"));
    // The first key the register refuses ends the run.
    h.sim.ClearLog();
    // The second 'S' frame is refused, so the run stops after two frames.
    h.AddFault(QStringLiteral("S:2:error:76"));
    w.BitBtn1->click();
    QCOMPARE(h.Received('S').size(), 2);
    // A goods number above 2000 clears the whole table, with the message.
    f.t.prompts.Clear();
    f.t.app.databaseModified = false;
    QuickKeyRecord broken = ReadQuickKey(f.t.image, 1, 4);
    // 2001 is just past the valid 0–2000 range that the form also enforces.
    broken.entries[0].goods = 2001;
    WriteQuickKey(f.t.image, f.t.app, 1, 4, broken);
    w.LoadKeys();
    QCOMPARE(f.t.prompts.Texts(), QStringList{QStringLiteral(
                                      "Wykryto błąd bazy klawiszy szybkich! Klawisze szybkie zostały skasowane, a baza danych naprawiona.")});
    QVERIFY(f.t.app.databaseModified);
    // The repair zeroes the whole quick-key area for every cashier, not just the bad record.
    QCOMPARE(f.t.image.ReadBytesAt(layout::kQuickKeys, layout::kQuickKeysSize), QByteArray(layout::kQuickKeysSize, '\0'));
    QCOMPARE(w.Keys[0]->count(), 0);
}

void TestKeys::quickKeyForm() {
    GuiFixture f;
    SimHarness& h = f.Connect();
    for (int n = 1; n <= 5; ++n) PutGoods(f.t.image, n);
    AddToQuickKey(f.t.image, f.t.app, 1, 2, 3, 15000, false);
    TProgramowanieKlawiszySzybkich w(f.t.services, nullptr);
    w.show();
    // Selecting key 2 fills the grid. Entry 1 shows goods 3 with 15000 as "1,5000", and an empty
    // entry shows "-" for the number and "---" for the quantity.
    w.KeyButtons[1]->setChecked(true);
    QCOMPARE(Cell(w.StringGrid1, 0, 1), QStringLiteral("3"));
    QCOMPARE(Cell(w.StringGrid1, 0, 2), QStringLiteral("1,5000"));
    QCOMPARE(Cell(w.StringGrid1, 1, 1), QStringLiteral("-"));
    QCOMPARE(Cell(w.StringGrid1, 1, 2), QStringLiteral("---"));
    QVERIFY(!w.KeyButtons[1]->styleSheet().isEmpty());  // a key in use is greyed
    QVERIFY(w.KeyButtons[0]->styleSheet().isEmpty());
    // Required fields, then the goods number's range.
    w.Edit2->clear();
    w.BitBtn1->click();
    QVERIFY(w.MarkerNumber->isVisible() && w.MarkerQuantity->isVisible());
    // 2001 fails the range check and a message is shown. The name label shows "---" because no
    // goods has that number.
    w.Edit1->setText("2001");
    w.Edit2->setText("1");
    w.BitBtn1->click();
    QCOMPARE(f.t.prompts.Texts(), QStringList{QStringLiteral("     Błędna wartość : Numer towaru w kasie \n Pole musi "
                                                              "zawierać liczbę z przedziału 0-2000. (0 - brak towaru)    ")});
    QCOMPARE(w.GoodsName->text(), QStringLiteral("---"));
    f.t.prompts.Clear();
    // The name label follows the number field as it is typed, without a click.
    w.Edit1->setText("5");
    QCOMPARE(w.GoodsName->text(), QStringLiteral("Towar 5"));
    w.Edit2->setText("x");
    w.BitBtn1->click();
    QCOMPARE(f.t.prompts.Texts(), QStringList{QStringLiteral("Błędna ilość")});
    // Entry 2 gets goods 5 × 2,5; the copy changes, the image waits for "Zapisz".
    w.EntryButtons[1]->setChecked(true);
    w.Edit2->setText("2.5");
    w.BitBtn1->click();
    QCOMPARE(w.Edit2->text(), QStringLiteral("2,5"));
    QCOMPARE(Cell(w.StringGrid1, 1, 2), QStringLiteral("2,5000"));
    QVERIFY(w.EntryButtons[2]->isChecked());
    QCOMPARE(ReadQuickKey(f.t.image, 1, 2).entries[1].goods, 0);
    w.CheckBox1->setChecked(true);
    f.t.prompts.Clear();
    // BitBtn4 writes the copy, including CheckBox1 as the ends-receipt flag, and marks the
    // database as modified.
    w.BitBtn4->click();
    QCOMPARE(f.t.prompts.Texts(), QStringList{QStringLiteral("Zapisano w bazie")});
    const QuickKeyRecord r = ReadQuickKey(f.t.image, 1, 2);
    QCOMPARE(r.count, 2);
    QCOMPARE(r.entries[1].quantity, 25000);
    QVERIFY(r.endsReceipt);
    QVERIFY(f.t.app.databaseModified);
    // Sent from the image with frame 0x8001.
    h.sim.WithState([](SimState& s) {
        for (int n = 1; n <= 5; ++n) s.goods.Set(n, RegisterGoods(n, QStringLiteral("Towar %1").arg(n), 'A', 100, "1", 1));
    });
    w.BitBtn2->click();
    // The key is sent from what is stored, with frame number 0x8001 followed by the data that
    // starts 01 02.
    QCOMPARE(h.Received('S').value(0).mid(4, 5), Hex("01 80 53 01 02"));
    QVERIFY(f.t.prompts.Texts().size() == 1);
    // Deleting clears the copy only.
    w.BitBtn3->click();
    QCOMPARE(Cell(w.StringGrid1, 0, 1), QStringLiteral("-"));
    QCOMPARE(ReadQuickKey(f.t.image, 1, 2).count, 2);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestKeys)
#include "test_keys.moc"
