// The goods synchronization window against the simulated register.
#include <QtTest>
#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "common/Recordsview.h"
#include "goods/Edycjatowaru.h"
#include "goods/Programowanietowarow.h"
#include "goods/goodstable.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "link/frames.h"
#include "support/guifixture.h"
#include "support/simharness.h"
#include "support/testsupport.h"
#include "sync/Synchtow.h"
#include "sync/goodsmirror.h"

using namespace layout;

namespace {

// Goods n gets price 100*n, so goods 7 lists as "7,00" and goods 1000 as "1000,00"; the default
// barcode "590" is printed zero-padded as 0000000000590.
void PutGoods(WorkImage& image, int n, const QString& barcode = QStringLiteral("590")) {
    GoodsFields g;
    g.number = n;
    g.name = QStringLiteral("Towar %1").arg(n);
    g.price = uint32_t(100 * n);
    g.barcode = barcode;
    WriteGoodsRecord(image, g);
}

// Reads the tick of every row in the list's own row order, so expected lists compare position by
// position with the rows the window shows.
QList<bool> Ticks(const RecordsList* list) {
    QList<bool> out;
    for (int i = 0; i < list->Count(); ++i) out << list->Ticked(i);
    return out;
}

// The goods record frames the PC sent (not its table requests).
QList<QByteArray> RecordFrames(SimHarness& h) {
    // Only 78-byte 'T' frames count as record writes; the 11-byte 'T' frames are the table read
    // requests and are left out.
    QList<QByteArray> out;
    for (const QByteArray& f : h.Received('T'))
        if (f.size() == 78) out << f;
    return out;
}

// The frame number is little-endian in bytes 4 and 5; bit 15 flags the last frame of a run, so
// 0x8009 is frame 9 sent last.
uint16_t FrameNo(const QByteArray& f) { return uint16_t(uint8_t(f[4]) | uint8_t(f[5]) << 8); }

}  // namespace

// Qt Test runs init before and cleanup after every slot, so each test starts from a fresh fixture,
// simulated register and set of windows.
class TestSynchtow : public QObject {
    Q_OBJECT
private slots:
    void fastSendingFallsBackWhenBusy();
    void fastSendingOfferedOnce();
    void findAsYouType();
    void tickDifferingGoods();
    void init();
    void cleanup();
    void listRowsAndDetails();
    void readRegisterTable();
    void readEmptyTableAndCancel();
    void sendUsesRowNumbers();
    void sortedByHeading();
    void sendCancelSetsLastFrameFlag();
    void sendFailures();
    void runsDisableTheWindow();
    void copyToPc();
    void deleteOnPcAndInRegister();
    void verifyBarcodes();
    void markUnsold();
    void tickByNumber();
    void gaugeColours_data();
    void gaugeColours();
    void selectAllAndPrintLines();

private:
    // Clears the prompts recorded while the window opened, so a test's expected texts hold only
    // what its own actions showed.
    void Open();
    // Gives 1-based row positions, not goods numbers; they match goods numbers only while the PC
    // holds goods 1..n with none missing.
    QList<int> TickedPc() const;
    GuiFixture* f_ = nullptr;
    TestServices* t_ = nullptr;
    SimHarness* h_ = nullptr;
    // Built in init in this order because each window takes the previous one, and deleted in
    // reverse in cleanup.
    TProgramowanieTowarow* goods_ = nullptr;
    TEdycjaTowaru* edit_ = nullptr;
    TSynchronizacjaBazyTowarowej* form_ = nullptr;
};

// A long send without fast sending offers it once, with the time it would take.
void TestSynchtow::fastSendingOfferedOnce() {
    // Sixty goods are enough to make the send long enough for the offer of fast sending to appear.
    for (int n = 1; n <= 60; ++n) PutGoods(t_->image, n);
    QVERIFY(!t_->app.fastSending);
    form_->show();
    // BitBtn9 toggles select-all: from no ticks this first click ticks every row.
    form_->BitBtn9->click();  // all ticked
    // The scripted "Nie" declines fast sending; the send must still go ahead.
    t_->prompts.answers = {PromptAnswer::No};
    form_->BitBtn2->click();
    // value(0) yields an empty string rather than failing when nothing was shown.
    QCOMPARE(t_->prompts.Texts().value(0), QStringLiteral("Wysyłanie 60 towarów potrwa ok. 2 min. Włączyć szybkie wysyłanie?"));
    QVERIFY(!t_->app.fastSending);
    // Sixty 'T' frames with no read request among them: a clean run does not read the table back.
    QCOMPARE(h_->Received('T').size(), 60);  // sent anyway
    t_->prompts.Clear();
    // The second send of the same window must not offer fast sending again.
    form_->BitBtn2->click();
    QVERIFY(!t_->prompts.Texts().join('|').contains(QStringLiteral("szybkie wysyłanie")));
    auto* box = form_->findChild<QCheckBox*>("CheckBoxSzybkie");
    QVERIFY(!box->toolTip().isEmpty());
    // One choice for every window: shown again, the box shows what another window made of it.
    form_->hide();
    // The choice lives in the shared app state, not the window; showing the window again must load
    // the box from it.
    t_->app.fastSending = true;
    form_->show();
    QVERIFY(box->isChecked());
    // Unticking the box writes back to the shared state at once.
    box->setChecked(false);
    QVERIFY(!t_->app.fastSending);
}

// Both lists find as the user types: by number, name or barcode; select-all
// ticks only what is shown.
void TestSynchtow::findAsYouType() {
    // Numbers and barcodes are chosen so one search text can match two goods by number and another
    // only one by barcode.
    PutGoods(t_->image, 5, QStringLiteral("5901111"));
    PutGoods(t_->image, 12, QStringLiteral("5902222"));
    PutGoods(t_->image, 120, QStringLiteral("5903333"));
    form_->show();
    auto shown = [](const RecordsList* list) {
        QList<int> out;
        for (int r : list->ShownRows()) out << list->Number(r);
        return out;
    };
    // "12" matches goods 12 and 120 by number, while goods 5 is hidden.
    form_->EditSzukajPC->setText(QStringLiteral("12"));
    QCOMPARE(shown(form_->CheckListBox1), (QList<int>{12, 120}));
    // "03333" is part of goods 120's barcode only, so the barcode search is tested alone.
    form_->EditSzukajPC->setText(QStringLiteral("03333"));
    QCOMPARE(shown(form_->CheckListBox1), QList<int>{120});
    // With one row shown, select-all must tick only that row, not the hidden ones.
    form_->BitBtn9->click();
    QCOMPARE(TSynchronizacjaTabeli::TickedNumbers(form_->CheckListBox1), QList<int>{120});
    // An empty search shows all three goods again.
    form_->EditSzukajPC->clear();
    QCOMPARE(shown(form_->CheckListBox1).size(), 3);
}

void TestSynchtow::init() {
    // Connect attaches the simulated register, so every test starts connected; h_ keeps the
    // harness for reading frames and setting faults.
    f_ = new GuiFixture;
    t_ = &f_->t;
    h_ = &f_->Connect();
    goods_ = new TProgramowanieTowarow(t_->services);
    edit_ = new TEdycjaTowaru(t_->services, goods_);
    form_ = new TSynchronizacjaBazyTowarowej(t_->services, edit_);
}

void TestSynchtow::cleanup() {
    // The fixture goes last because the windows hold its services.
    delete form_;
    delete edit_;
    delete goods_;
    delete f_;
}

QList<int> TestSynchtow::TickedPc() const {
    QList<int> out;
    for (int r = 0; r < form_->CheckListBox1->Count(); ++r)
        if (form_->CheckListBox1->Ticked(r)) out << r + 1;
    return out;
}

void TestSynchtow::tickDifferingGoods() {
    for (int n = 1; n <= 5; ++n) PutGoods(t_->image, n);
    Open();
    for (int r = 0; r < 5; ++r) form_->CheckListBox1->SetTicked(r, true);
    // After this send the register's five goods equal the PC's, so later differences come only
    // from the edits below.
    form_->BitBtn2->click();  // the register now holds the same five
    // Changes a byte in the register's copy of goods 3 that the difference check must ignore.
    h_->sim.WithState([](SimState& s) { s.goods.Slot(3)[53] = 7; });  // sales of goods 3 are no difference
    form_->BitBtn6->click();
    form_->BitBtnRozne->click();
    QCOMPARE(TickedPc(), QList<int>{});
    QCOMPARE(form_->LabelRozne->text(), QStringLiteral("Różniących się: 0"));
    // Two changed on the PC and one added.
    GoodsFields g = ReadGoodsRecord(t_->image, 2);
    g.price = 999;
    WriteGoodsRecord(t_->image, g);
    g = ReadGoodsRecord(t_->image, 4);
    g.name = QStringLiteral("Śledź");
    WriteGoodsRecord(t_->image, g);
    PutGoods(t_->image, 6);
    // The image was written directly, so the PC list must be rebuilt before the check can see the
    // changes.
    form_->RebuildPcList();
    form_->BitBtnRozne->click();
    QCOMPARE(TickedPc(), (QList<int>{2, 4, 6}));  // rows of goods 2, 4 and 6
    QCOMPARE(form_->LabelRozne->text(), QStringLiteral("Różniących się: 3"));
    // Sent, the register's table is read afresh: nothing differs any more.
    t_->prompts.Clear();
    // The send refreshes what the window knows of the register, so the next difference check ticks
    // nothing.
    form_->BitBtn2->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral(" Zaprogramowano 3 towarów.")});
    form_->BitBtnRozne->click();
    QCOMPARE(TickedPc(), QList<int>{});
}

void TestSynchtow::fastSendingFallsBackWhenBusy() {
    for (int n = 1; n <= 50; ++n) PutGoods(t_->image, n);
    Open();
    // Ticking the box must turn on fast sending in the shared app state.
    GuiFixture::Control<QCheckBox>(form_, "CheckBoxSzybkie")->setChecked(true);
    QVERIFY(t_->app.fastSending);
    for (int r = 0; r < 50; ++r) form_->CheckListBox1->SetTicked(r, true);
    // Pauses and slept time are reset so the checks below see only this run.
    t_->clock.pauses.clear();
    const qint64 before = t_->clock.slept;
    form_->BitBtn2->click();
    QCOMPARE(RecordFrames(*h_).size(), 50);
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral(" Zaprogramowano 50 towarów.")});
    // Fifty records in under two virtual seconds means the run waited only for answers.
    QVERIFY(t_->clock.slept - before < 2000);  // no fixed waits at all
    QVERIFY(!t_->clock.pauses.contains(1000));
    // A register that needs time to store each record: after its first busy
    // answer the run goes on with the fixed waits.
    for (int r = 10; r < 50; ++r) form_->CheckListBox1->SetTicked(r, false);
    // A nonzero store time makes the simulated register answer busy; it goes back to zero right
    // after the run so later sends are fast again.
    h_->sim.SetStoreTime(30);
    h_->sim.ClearLog();
    t_->prompts.Clear();
    t_->clock.pauses.clear();
    form_->BitBtn2->click();
    h_->sim.SetStoreTime(0);
    QCOMPARE(RecordFrames(*h_).size(), 10);
    const QList<int> pauses = t_->clock.pauses;
    int firstBusy = -1;
    // The test takes the first 450 or 1500 ms pause as the sign of the first busy answer.
    for (int i = 0; i < pauses.size() && firstBusy < 0; ++i)
        if (pauses[i] == 450 || pauses[i] == 1500) firstBusy = i;
    QVERIFY2(firstBusy >= 0, "the register answered busy");
    // Before that answer there are no 1000 ms fixed waits, and from it on there are.
    QVERIFY(!pauses.mid(0, firstBusy).contains(1000));  // fast until then
    QVERIFY(pauses.mid(firstBusy).contains(1000));      // fixed waits after
    // Falling back for one run must not clear the user's choice.
    QVERIFY(t_->app.fastSending);  // the choice stays for the next run
}

void TestSynchtow::runsDisableTheWindow() {
    for (int n = 1; n <= 3; ++n) PutGoods(t_->image, n);
    // The register holds goods 1 beforehand, so the run overwrites an existing record.
    h_->sim.WithState([](SimState& s) { s.goods.Set(1, RegisterGoods(1, QStringLiteral("R1"), 'A', 1, "1", 1)); });
    Open();
    for (int r = 0; r < 3; ++r) form_->CheckListBox1->SetTicked(r, true);
    // During each run only its "Anuluj" answers; a second run started from a
    // nested event sends nothing, and closing is refused.
    int checks = 0;
    t_->clock.onSleep = [&](int ms) {
        // Short-circuit: checks grows only on 1000 ms pauses and the body runs only on the first,
        // so three records give checks == 3.
        if (ms != 1000 || checks++) return;
        QVERIFY(!form_->BitBtn6->isEnabled());
        QVERIFY(!form_->BitBtn8->isEnabled());
        QVERIFY(!form_->CheckListBox1->isEnabled());
        QVERIFY(!GuiFixture::Control<QCheckBox>(form_, "CheckBoxSzybkie")->isEnabled());
        QVERIFY(form_->Button2->isEnabled());
        // The pause is the wait for the first record's answer: that record is
        // on its way to the register's thread, which may not have read it yet.
        QTRY_VERIFY(!h_->Received('T').isEmpty());
        const int sent = h_->Received('T').size();
        // Calling the actions directly stands for a nested event starting a run; none may add 'T'
        // frames or send any '0' delete frame.
        form_->ReadRegisterGoods();
        form_->SendTickedGoods();
        form_->DeleteTickedInRegister();
        QCOMPARE(h_->Received('T').size(), sent);
        QVERIFY(h_->Received('0').isEmpty());
        // Closing during a run is refused, so the window stays visible.
        form_->close();
        QVERIFY(form_->isVisible());
    };
    form_->BitBtn2->click();
    // Cleared so pauses after this run do not run the checks again.
    t_->clock.onSleep = nullptr;
    QCOMPARE(checks, 3);
    QCOMPARE(RecordFrames(*h_).size(), 3);
    // After the run every control the run disabled is enabled again.
    for (QWidget* w : std::initializer_list<QWidget*>{form_->BitBtn6, form_->BitBtn8, form_->CheckListBox1,
                                                      form_->BitBtn2})
        QVERIFY(w->isEnabled());
}

void TestSynchtow::Open() {
    form_->show();
    t_->prompts.Clear();
}

void TestSynchtow::listRowsAndDetails() {
    PutGoods(t_->image, 7);
    h_->sim.WithState([](SimState& s) {
        // The long name is cut to fit its column in the register list, as the expected line shows.
        QByteArray r = RegisterGoods(12, QStringLiteral("Bardzo długa nazwa towaru z kasy"), 'B', 1234,
                                     QStringLiteral("4"), 1, 25000, 5555, QDateTime(QDate(2026, 7, 5), QTime(9, 3)));
        // The barcode field (bytes 57-69) holds spaces before the digits; the details show it
        // zero-padded as 0000000012345.
        r.replace(57, 13, "        12345");
        s.goods.Set(12, r);
        s.goods.Set(13, RegisterGoods(13, QStringLiteral("Nigdy"), 'A', 1, QStringLiteral("1"), 1));
    });
    Open();
    QCOMPARE(form_->windowTitle(), QStringLiteral("Podgląd bazy towarowej"));
    // The number is right-aligned in four places, then the name, the price (700 as 7,00) and its
    // letter.
    QCOMPARE(form_->CheckListBox1->Line(0), QStringLiteral("   7. Towar 7                    7,00 A"));
    form_->BitBtn6->click();
    QCOMPARE(form_->CheckListBox2->Line(0), QStringLiteral("12.   Bardzo długa nazwa tow      12,34 B"));
    ClickRow(form_->CheckListBox2, 0);
    // A register row shows Image4 and hides Image3; a PC row does the opposite.
    QVERIFY(form_->Image4->isVisibleTo(form_));
    QVERIFY(!form_->Image3->isVisibleTo(form_));
    QCOMPARE(form_->Label13->text(), QStringLiteral("0000000012345"));
    QCOMPARE(form_->Label14->text(), QStringLiteral("2"));
    QCOMPARE(form_->Label42->text(), QStringLiteral("55,55"));
    // The sale date is written with month and day unpadded but hours and minutes padded to two
    // digits.
    QCOMPARE(form_->Label18->text(), QStringLiteral("2026-7-5  09:03"));
    // A screen reader reads the value, with its caption as the description.
    QAccessibleInterface* sold = QAccessible::queryAccessibleInterface(form_->Label14);
    QCOMPARE(sold->text(QAccessible::Name), QStringLiteral("2"));
    QCOMPARE(sold->text(QAccessible::Description), QStringLiteral("Ilość sprzedanych sztuk"));
    QCOMPARE(form_->Label15->text(), QStringLiteral("Brak"));
    QCOMPARE(form_->Label16->text(), QStringLiteral("NIE"));
    ClickRow(form_->CheckListBox2, 1);
    // Goods 13 was built with no sale date, so its last sale shows "Brak".
    QCOMPARE(form_->Label18->text(), QStringLiteral("Brak"));  // never sold
    // Choosing a PC row empties the fields only the register has and clears the register list's
    // selection.
    ClickRow(form_->CheckListBox1, 0);
    QVERIFY(form_->Image3->isVisibleTo(form_));
    QCOMPARE(form_->Label32->text(), QStringLiteral("Towar 7"));
    QCOMPARE(form_->Label14->text(), QString());
    QCOMPARE(form_->Label18->text(), QString());
    QVERIFY(form_->CheckListBox2->selectionModel()->selectedRows().isEmpty());
}

void TestSynchtow::readRegisterTable() {
    h_->sim.WithState([](SimState& s) {
        // Goods 2000 checks that the highest number shown in the counters is read too.
        for (int n : {1, 5, 2000}) s.goods.Set(n, RegisterGoods(n, QStringLiteral("R%1").arg(n), 'A', 1, "1", 1));
    });
    Open();
    form_->BitBtn6->click();
    QCOMPARE(form_->CheckListBox2->Count(), 3);
    QCOMPARE(form_->Label24->text(), QStringLiteral("3"));
    // The counter shows how many were read against 2000, as does Label4 for the PC list.
    QCOMPARE(form_->Label21->text(), QStringLiteral("3/2000"));
    QCOMPARE(form_->ProgressBar2->value(), 3);
    QVERIFY(!form_->Panel2->isVisible());
    QVERIFY(form_->BitBtn2->isEnabled());
    // QTRY because the PC's status answers reach the harness on the register's thread.
    QTRY_COMPARE(h_->ControlStatuses(), (QList<int>{0, 0, 3}));
    // The mirror survives closing and showing again.
    form_->close();
    form_->show();
    QCOMPARE(form_->CheckListBox2->Count(), 3);
}

void TestSynchtow::readEmptyTableAndCancel() {
    Open();
    // Reading an empty register table says "Pusta baza." and leaves an empty list and a zero
    // gauge.
    form_->BitBtn6->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral("Pusta baza.")});
    QCOMPARE(form_->CheckListBox2->Count(), 0);
    QCOMPARE(form_->ProgressBar2->value(), 0);
    // Esc during a read cancels it: the record in hand is kept.
    h_->sim.WithState([](SimState& s) {
        for (int n = 1; n <= 10; ++n) s.goods.Set(n, RegisterGoods(n, QStringLiteral("R%1").arg(n), 'A', 1, "1", 1));
    });
    // Slows the 'T' table's reply at record 2, so the timer can fire while the read is still
    // going.
    h_->AddFault(QStringLiteral("T:2:delay:200"));
    // Esc once the second record is in (the read's counter shows it): a fixed
    // moment would come too early, or too late, on a loaded machine.
    QTimer esc;
    // Polls every millisecond instead of waiting a fixed time.
    esc.setInterval(1);
    QObject::connect(&esc, &QTimer::timeout, form_, [&] {
        // Label24 counts the records read; Esc is sent only once it shows two.
        if (form_->Label24->text() != QLatin1String("2")) return;
        esc.stop();
        // Esc goes to the PC list; the window takes it as cancelling the read.
        QTest::keyClick(form_->CheckListBox1, Qt::Key_Escape);
    });
    esc.start();
    form_->BitBtn6->click();
    // Cancelling the read must not close the window.
    QVERIFY(form_->isVisible());
    // Esc is seen between records: the record read next is answered with 4 and kept.
    QCOMPARE(form_->CheckListBox2->Count(), 3);
    QTRY_COMPARE(h_->ControlStatuses(), (QList<int>{0, 0, 4}));
}

void TestSynchtow::sendUsesRowNumbers() {
    for (int n = 1; n <= 10; ++n) PutGoods(t_->image, n);
    Open();
    // Rows 1, 4 and 8 hold goods 2, 5 and 9.
    for (int row : {1, 4, 8}) form_->CheckListBox1->SetTicked(row, true);
    form_->BitBtn2->click();
    const QList<QByteArray> frames = RecordFrames(*h_);
    QCOMPARE(frames.size(), 3);
    // No read-back after a clean run: the mirror takes what the register took.
    QCOMPARE(h_->Received('T').last().size(), 78);
    // Frame numbers are row + 1 and the last gets bit 15: 9 | 0x8000 = 0x8009.
    QCOMPARE(FrameNo(frames[0]), uint16_t(2));
    QCOMPARE(FrameNo(frames[1]), uint16_t(5));
    QCOMPARE(FrameNo(frames[2]), uint16_t(0x8009));
    // Bytes 7-8 carry the goods number 9 little-endian, apart from the frame number.
    QCOMPARE(frames[2].mid(7, 2), Hex("09 00"));
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral(" Zaprogramowano 3 towarów.")});
    QCOMPARE(form_->CheckListBox2->Count(), 3);  // the mirror took the sent goods
    // What the mirror now holds is what the register sends when read again.
    QList<QByteArray> kept;
    // Records are kept as the mirror built them from what was sent, to compare with a real read
    // below.
    for (int n : {2, 5, 9}) kept << form_->mirror.Record(n);
    QCOMPARE(LastSaleText(kept[0]), QStringLiteral("Brak"));  // new to the register: never sold
    form_->BitBtn6->click();
    // Compared as hex so a mismatch shows the differing bytes.
    for (int i = 0; i < 3; ++i) QCOMPARE(form_->mirror.Record(QList<int>{2, 5, 9}[i]).toHex(' '), kept[i].toHex(' '));
    QCOMPARE(form_->Label27->text(), QStringLiteral("3/3"));
    // Without fast sending each record costs one 1000 ms wait: three records, three waits.
    QVERIFY(t_->clock.pauses.count(1000) == 3);
}

// A heading click sorts a list; the details follow the row clicked, the ticks
// stay with their goods and what is sent still goes in PLU order, numbered by
// the goods' places in the PC list.
void TestSynchtow::sortedByHeading() {
    for (int n = 1; n <= 10; ++n) PutGoods(t_->image, n);
    Open();
    RecordsList* list = form_->CheckListBox1;
    QHeaderView* heading = list->horizontalHeader();
    // Aims at the middle of the price column's heading (section 2).
    const QPoint price(heading->sectionViewportPosition(2) + 5, heading->height() / 2);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, price);
    // The second click sorts descending, so the dearest goods, Towar 10, comes first.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, price);  // the other way
    QCOMPARE(Cell(list, 0, 1), QStringLiteral("Towar 10"));
    QCOMPARE(Cell(list, 9, 1), QStringLiteral("Towar 1"));
    QCOMPARE(Cell(list, 0, 2), QStringLiteral("10,00"));
    // Row 1 of the sorted view is goods 9, and the details must follow it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    QCOMPARE(form_->Label32->text(), QStringLiteral("Towar 9"));
    // The keyboard moves the details along as the mouse does.
    form_->activateWindow();
    // Key presses reach the list only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(form_));
    list->setFocus();
    // Down moves from goods 9 to goods 8 in the sorted order.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(form_->Label32->text(), QStringLiteral("Towar 8"));
    // Ticks shown rows 0 and 1 through the model; TickedNumbers gives goods numbers in ascending
    // order, 9 then 10.
    for (int shown : {0, 1}) list->model()->setData(list->model()->index(shown, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(TSynchronizacjaTabeli::TickedNumbers(list), (QList<int>{9, 10}));
    // A screen reader hears the cells and whether a row is ticked.
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(list)->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("Towar 10"));
    QVERIFY(table->cellAt(0, 0)->state().checkable);
    QVERIFY(table->cellAt(0, 0)->state().checked);
    QVERIFY(!table->cellAt(2, 0)->state().checked);
    GuiFixture::KeepShot(form_, QStringLiteral("goods-synchronization-sorted"));
    // Goods 9 and 10 go in number order, each numbered by its unsorted PC row: 9, then 10 | 0x8000
    // = 0x800A.
    form_->BitBtn2->click();
    const QList<QByteArray> frames = RecordFrames(*h_);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(FrameNo(frames[0]), uint16_t(9));
    QCOMPARE(FrameNo(frames[1]), uint16_t(0x800A));
    QCOMPARE(frames[1].mid(7, 2), Hex("0A 00"));
}

void TestSynchtow::sendCancelSetsLastFrameFlag() {
    for (int n = 1; n <= 6; ++n) PutGoods(t_->image, n);
    Open();
    for (int row = 0; row < 6; ++row) form_->CheckListBox1->SetTicked(row, true);
    int sends = 0;
    // The second 1000 ms wait belongs to the second goods; "Anuluj" is pressed there.
    t_->clock.onSleep = [&](int ms) {
        if (ms == 1000 && ++sends == 2) form_->Button2->click();  // "Anuluj" during the second goods
    };
    form_->BitBtn2->click();
    const QList<QByteArray> frames = RecordFrames(*h_);
    // The third frame already carries bit 15; the register ends the run there.
    QCOMPARE(frames.size(), 3);
    QCOMPARE(FrameNo(frames[0]), uint16_t(1));
    QCOMPARE(FrameNo(frames[1]), uint16_t(2));
    QCOMPARE(FrameNo(frames[2]), uint16_t(0x8003));
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral(" Zaprogramowano 3 towarów.")});
}

void TestSynchtow::sendFailures() {
    for (int n = 1; n <= 3; ++n) PutGoods(t_->image, n);
    Open();
    // The register refuses record 2 with its error 5; the window names that goods and gives the
    // reason as text.
    h_->AddFault(QStringLiteral("T:2:error:5"));
    for (int row = 0; row < 3; ++row) form_->CheckListBox1->SetTicked(row, true);
    form_->BitBtn2->click();
    QCOMPARE(t_->prompts.Texts(),
             (QStringList{QStringLiteral(" Zaprogramowano 2 towarów. Nie udało się zaprogramować 1 towarów."),
                          QStringLiteral("Niezaprogramowane towary:\n2.Towar 2 - Nazwa towaru już występuje w bazie")}));
    // Label44 counts the refused goods, and Label43 shows inside Panel3.
    QCOMPARE(form_->Label44->text(), QStringLiteral("1"));
    QVERIFY(form_->Label43->isVisibleTo(form_->Panel3));
    // A reply that is no answer at all ends the run; it is no sign of sales, so
    // the message says the line failed, and the register's list is read afresh.
    t_->prompts.Clear();
    h_->sim.ClearLog();
    // Record 1 is answered with a status value that is no answer, ending the run.
    h_->AddFault(QStringLiteral("T:1:status:32"));
    form_->BitBtn2->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral("Wystąpił błąd transmisji. Zaprogramowano 0 towarów.")});
    // Ending on a fault reads the register table again, so the last 'T' frame is the 11-byte
    // request.
    QCOMPARE(h_->Received('T').last().size(), 11);  // the read request
    // The refused goods 2 never reached the register, so the fresh read lists two goods.
    QCOMPARE(form_->CheckListBox2->Count(), 2);  // goods 2 was refused above
    t_->prompts.Clear();
    h_->AddFault(QStringLiteral("T:1:noreply"));
    // The virtual clock divides the port time-outs by ten, so waiting on a missing reply costs
    // less.
    t_->clock.timeoutDivisor = 10;
    form_->BitBtn2->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral("Wystąpił błąd transmisji. Zaprogramowano 0 towarów.")});
    QVERIFY(form_->BitBtn2->isEnabled());
    // Ticks changed during a run do not change the run: the last ticked record
    // still carries the last-frame flag.
    t_->prompts.Clear();
    // Faults and the log are cleared so the frames read below belong to this last run only.
    h_->sim.ClearFaults();
    h_->sim.ClearLog();
    bool unticked = false;
    t_->clock.timeoutDivisor = 1;
    t_->clock.onSleep = [&](int) {
        if (unticked) return;
        unticked = true;
        // Unticks row 2 at the first pause; the run must still send the ticks it started with.
        form_->CheckListBox1->SetTicked(2, false);
    };
    form_->BitBtn2->click();
    t_->clock.onSleep = nullptr;
    QList<int> numbers;
    for (const QByteArray& f : h_->Received('T'))
        if (f.size() == 78) numbers << FrameNo(f);
    // Row 2 is still sent and still last: 3 | 0x8000.
    QCOMPARE(numbers, (QList<int>{1, 2, 3 | 0x8000}));
}

void TestSynchtow::copyToPc() {
    h_->sim.WithState([](SimState& s) {
        QByteArray r = RegisterGoods(40, QStringLiteral("Z kasy"), 'C', 990, QString(), 1, 10000, 990);
        // The register's barcode with spaces is copied with each space as a zero: "0059001230456"
        // in PC bytes 49-61.
        r.replace(57, 13, "  590 123 456");
        // Register byte 81 ends up as PC byte 67.
        r[81] = 3;
        s.goods.Set(40, r);
        s.goods.Set(41, RegisterGoods(41, QStringLiteral("Nie ruszać"), 'A', 1, "1", 1));
    });
    Open();
    form_->BitBtn6->click();
    // Only row 0, goods 40, is ticked; goods 41 must not reach the PC.
    form_->CheckListBox2->SetTicked(0, true);
    form_->BitBtn4->click();
    const QByteArray rec = t_->image.ReadBytesAt(kGoods.Offset(40), 68);
    QCOMPARE(rec.mid(49, 13), QByteArray("0059001230456"));
    QCOMPARE(ReadGoodsRecord(t_->image, 40).name, QStringLiteral("Z kasy"));
    QCOMPARE(rec.at(67), '\3');
    // A zero word at goods 41's place means no record there.
    QCOMPARE(t_->image.ReadWordAt(kGoods.Offset(41)), 0);
    QCOMPARE(form_->CheckListBox1->Count(), 1);
    QVERIFY(t_->app.databaseModified);  // copied goods are a change to save
    // A copy asks nothing and reports nothing in a box.
    QVERIFY(t_->prompts.shown.isEmpty());
}

void TestSynchtow::deleteOnPcAndInRegister() {
    for (int n = 1; n <= 4; ++n) PutGoods(t_->image, n);
    h_->sim.WithState([](SimState& s) {
        for (int n = 1; n <= 4; ++n) s.goods.Set(n, RegisterGoods(n, QStringLiteral("R%1").arg(n), 'A', 1, "1", 1));
    });
    Open();
    // The current row is set so the test can check where it lands after two rows go.
    form_->CheckListBox1->SetCurrentRow(1);
    form_->CheckListBox1->SetTicked(1, true);
    form_->CheckListBox1->SetTicked(3, true);
    t_->prompts.answers = {PromptAnswer::No};
    // The scripted "Nie" answers the question, so nothing is deleted.
    form_->BitBtn5->click();  // asked first; "Nie" deletes nothing
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral("Usunąć z bazy PC zaznaczone towary (2)?")});
    QCOMPARE(OccupiedGoods(t_->image).size(), 4);
    // No scripted answers are left, so the question gets defaultAnswer, Yes, and rows 1 and 3
    // (goods 2 and 4) go.
    form_->BitBtn5->click();
    QCOMPARE(OccupiedGoods(t_->image), (QList<int>{1, 3}));
    QVERIFY(t_->app.databaseModified);
    QCOMPARE(form_->CheckListBox1->Count(), 2);
    // The current row stays at position 1, now on goods 3.
    QCOMPARE(form_->CheckListBox1->CurrentRow(), 1);
    QCOMPARE(form_->Label4->text(), QStringLiteral("2/2000"));
    // In the register: frame numbers count ticked rows.
    form_->BitBtn6->click();
    // Rows 0, 2 and 3 are goods 1, 3 and 4.
    for (int row : {0, 2, 3}) form_->CheckListBox2->SetTicked(row, true);
    form_->BitBtn8->click();
    QList<uint16_t> numbers;
    for (const QByteArray& f : h_->Received('0')) numbers << FrameNo(f);
    // Delete frames are numbered by ticked count, 1, 2, 3, the last with bit 15, not by row.
    QCOMPARE(numbers, (QList<uint16_t>{1, 2, 0x8003}));
    // The first delete frame carries goods 1's number and name "R1", padded with zeros.
    QCOMPARE(h_->Received('0')[0], RegisterFrame(54, 1, '0', Hex("01 00") + QByteArray("R1") + QByteArray(41, '\0')));
    QCOMPARE(form_->CheckListBox2->Count(), 1);
    QCOMPARE(form_->Label49->text(), QStringLiteral("3/3"));
    h_->sim.WithState([](SimState& s) { QCOMPARE(s.goods.Used(), 1); });
    // A refusal is shown and ends the run.
    h_->sim.WithState([](SimState& s) {
        // Goods 3 is rebuilt with sales figures, and the register refuses to delete it.
        s.goods.Set(3, RegisterGoods(3, QStringLiteral("Sprzedany"), 'A', 1, "1", 1, 10000, 100));
        s.goods.Set(4, RegisterGoods(4, QStringLiteral("R4"), 'A', 1, "1", 1));
    });
    form_->BitBtn6->click();
    for (int row = 0; row < 3; ++row) form_->CheckListBox2->SetTicked(row, true);
    t_->prompts.Clear();
    form_->BitBtn8->click();
    QCOMPARE(t_->prompts.Texts(),
             (QStringList{QStringLiteral("Usunąć z kasy zaznaczone rekordy (3)? Tego nie można cofnąć."),
                          RefusalText(91)}));
    // Goods 2 goes, the refusal on goods 3 stops the run, and goods 4 is not tried.
    QCOMPARE(form_->CheckListBox2->Count(), 2);  // goods 2 went, 3 stayed, 4 was not tried
    // "Nie" deletes nothing in the register.
    t_->prompts.Clear();
    // After "Nie" no '0' frame is sent.
    t_->prompts.answers = {PromptAnswer::No};
    const int frames = int(h_->Received('0').size());
    form_->BitBtn8->click();
    QCOMPARE(int(h_->Received('0').size()), frames);
}

void TestSynchtow::verifyBarcodes() {
    PutGoods(t_->image, 1, QStringLiteral("111"));
    PutGoods(t_->image, 2, QStringLiteral("222"));
    h_->sim.WithState([](SimState& s) {
        s.goods.Set(1, RegisterGoods(1, QStringLiteral("Towar 1"), 'A', 100, QStringLiteral("111"), 1));
        s.goods.Set(2, RegisterGoods(2, QStringLiteral("Towar 2"), 'A', 200, QStringLiteral("222"), 1));
    });
    Open();
    // Button4 reads the register and compares barcodes; when both agree, nothing but the read
    // request goes out.
    form_->Button4->click();
    QCOMPARE(t_->prompts.Texts(),
             QStringList{QStringLiteral("Poprawnie zweryfikowano 2 towarów. Nie stwierdzono błędów.")});
    QVERIFY(h_->Received('T').size() == 1);  // only the read request
    t_->prompts.Clear();
    // A different PC barcode for goods 2 makes the check send that goods again.
    PutGoods(t_->image, 2, QStringLiteral("999"));
    form_->Button4->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral(
        "Wykryto nieprawidłowości, zaprogramowano błędne towary, wykonaj weryfikację ponownie w celu potwierdzenia "
        "poprawności danych.")});
    const QList<QByteArray> writes = [&] {
        QList<QByteArray> w;
        for (const QByteArray& f : h_->Received('T'))
            if (f.size() == 78) w << f;
        return w;
    }();
    QCOMPARE(writes.size(), 1);
    // One record in the write, numbered 1 with the last-frame flag: 0x8001.
    QCOMPARE(FrameNo(writes[0]), uint16_t(0x8001));
    QCOMPARE(writes[0].at(75), '\0');  // confirmation off
    // The register now holds the PC barcode zero-padded to thirteen digits.
    h_->sim.WithState([](SimState& s) { QCOMPARE(s.goods.Record(2).mid(57, 13), QByteArray("0000000000999")); });
    t_->prompts.Clear();
    // A second check after the write finds no errors, as the first message asked.
    form_->Button4->click();
    QCOMPARE(t_->prompts.Texts(),
             QStringList{QStringLiteral("Poprawnie zweryfikowano 2 towarów. Nie stwierdzono błędów.")});
}

void TestSynchtow::markUnsold() {
    // Today is 2026-12-10 on the virtual clock.
    h_->sim.WithState([](SimState& s) {
        // Sale dates are set around the virtual today: goods 1 sold recently, goods 2 and 3 a day
        // apart near a month back.
        s.goods.Set(1, RegisterGoods(1, "A", 'A', 1, "1", 1, 1, 1, QDateTime(QDate(2026, 12, 1), QTime(10, 0))));
        s.goods.Set(2, RegisterGoods(2, "B", 'A', 1, "1", 1, 1, 1, QDateTime(QDate(2026, 11, 9), QTime(10, 0))));
        s.goods.Set(3, RegisterGoods(3, "C", 'A', 1, "1", 1, 1, 1, QDateTime(QDate(2026, 11, 10), QTime(10, 0))));
        s.goods.Set(4, RegisterGoods(4, "D", 'A', 1, "1", 1));  // never sold
        QByteArray bad = RegisterGoods(5, "E", 'A', 1, "1", 1, 1, 1, QDateTime(QDate(2026, 2, 1), QTime(1, 0)));
        // Makes the stored date one that cannot exist.
        bad[78] = 30;  // 30 February
        s.goods.Set(5, bad);
    });
    Open();
    form_->BitBtn6->click();
    form_->Button7->click();
    // Goods 2 is ticked and goods 3, a day later, is not; the never-sold goods and the one with
    // the impossible date are ticked as well.
    QCOMPARE(Ticks(form_->CheckListBox2), (QList<bool>{false, true, false, true, true}));
    // With a text that is no number in Edit1, the button ticks nothing and shows no message.
    form_->Edit1->setText(QStringLiteral("x"));
    form_->Button7->click();
    QCOMPARE(Ticks(form_->CheckListBox2), (QList<bool>{false, false, false, false, false}));
    QVERIFY(t_->prompts.shown.isEmpty());
}

void TestSynchtow::tickByNumber() {
    h_->sim.WithState([](SimState& s) {
        // Goods 2000 checks that the top number is ticked when both fields are empty.
        for (int n : {3, 8, 12, 2000}) s.goods.Set(n, RegisterGoods(n, QStringLiteral("R%1").arg(n), 'A', 1, "1", 1));
    });
    Open();
    form_->BitBtn6->click();
    form_->BitBtn11->click();  // both fields empty: everything
    QCOMPARE(Ticks(form_->CheckListBox2), (QList<bool>{true, true, true, true}));
    // Bounds 0 to 8 include both ends, ticking goods 3 and 8.
    form_->Edit3->setText(QStringLiteral("0"));
    form_->Edit4->setText(QStringLiteral("8"));
    form_->BitBtn11->click();
    QCOMPARE(Ticks(form_->CheckListBox2), (QList<bool>{true, true, false, false}));
    // A lower bound above the upper one is refused and leaves the ticks as they were.
    form_->Edit3->setText(QStringLiteral("10"));
    form_->Edit4->setText(QStringLiteral("5"));
    form_->BitBtn11->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{QStringLiteral("Błędnie wypełnione pola!")});
    QCOMPARE(Ticks(form_->CheckListBox2), (QList<bool>{true, true, false, false}));
    // A letter in a field is refused the same way, adding a second message.
    form_->Edit3->setText(QStringLiteral("a"));
    form_->BitBtn11->click();
    QCOMPARE(t_->prompts.Texts().size(), 2);
}

void TestSynchtow::gaugeColours_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::newRow("empty") << 0 << 0 << 250;
    // Red rises to 250 by 1000 goods while green holds at 250; green then falls, 125 at 1500 and 0
    // at 2000. 999 must not yet give full red.
    QTest::newRow("999") << 999 << 249 << 250;
    QTest::newRow("1000") << 1000 << 250 << 250;
    QTest::newRow("1500") << 1500 << 250 << 125;
    QTest::newRow("2000") << 2000 << 250 << 0;
}

void TestSynchtow::gaugeColours() {
    QFETCH(int, count);
    QFETCH(int, red);
    QFETCH(int, green);
    const GaugeColour c = MemoryGaugeColour(count);
    QCOMPARE(c.red, red);
    QCOMPARE(c.green, green);
    // The colour is never blue.
    QCOMPARE(c.blue, 0);
}

void TestSynchtow::selectAllAndPrintLines() {
    for (int n : {3, 1000}) PutGoods(t_->image, n);
    GoodsFields g = ReadGoodsRecord(t_->image, 3);
    g.name = QStringLiteral("Zupa");
    // A fixed price prints as "sztywna"; goods 1000 keeps the default and prints "ruchoma".
    g.fixedPrice = 1;
    WriteGoodsRecord(t_->image, g);
    Open();
    // Two clicks of select-all tick both rows and then untick them.
    form_->BitBtn9->click();
    QCOMPARE(Ticks(form_->CheckListBox1), (QList<bool>{true, true}));
    form_->BitBtn9->click();
    QCOMPARE(Ticks(form_->CheckListBox1), (QList<bool>{false, false}));
    form_->BitBtn10->click();
    QCOMPARE(form_->PrintLines(false),
             (QStringList{QStringLiteral("   3 Zupa                       3,00 A       sztywna   0000000000590  "),
                          QStringLiteral("1000 Towar 1000              1000,00 A       ruchoma   0000000000590  ")}));
    // Sorted by name, "Towar 1000" comes before "Zupa".
    QCOMPARE(form_->PrintLines(true).first().left(4), QStringLiteral("1000"));  // sorted by name
    // Both lines fit on one page, whose footer is "Strona: 1/1".
    const QList<PrintPage> pages = LayoutGoodsLines(form_->PrintLines(false), {4800, 6600, 50, 80});
    QCOMPARE(pages.size(), 1);
    bool footer = false;
    for (const PrintText& t : pages[0].texts) footer = footer || t.text == QStringLiteral("Strona: 1/1");
    QVERIFY(footer);
}

// QTEST_MAIN supplies main, creating the application object the windows need and running every
// slot.
QTEST_MAIN(TestSynchtow)
#include "test_synchtow.moc"
