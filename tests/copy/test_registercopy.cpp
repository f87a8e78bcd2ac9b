// Whole-database copies between the PC image and the simulated register.
#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "common/appstate.h"
#include "copy/Kopiadokasy.h"
#include "copy/Kopiowaniekasy.h"
#include "copy/registercopy.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/smalltables.h"
#include "image/workimage.h"
#include "keys/quickkeys.h"
#include "shell/Forms.h"
#include "sync/tablesync.h"
#include "support/guifixture.h"
#include "support/simharness.h"
#include "support/simtables.h"
#include "support/testsupport.h"

namespace {

// The six small tables, in the order FillImage fills them and Tables() joins their bytes.
const TableDescription* const kSmallTables[] = {&kPackagingTable, &kGroupTable, &kDiscountTable,
                                          &kCashierTable, &kPaymentFormTable, &kCurrencyTable};

// Ticks the entries of these tables, found by their text, and clears the rest.
void Tick(QListWidget* list, const QList<RegisterTable>& tables) {
    QStringList entries;
    for (RegisterTable t : tables) entries << Describe(t).Entry();
    // Only checkable items are touched, so an entry without a check box keeps whatever state it
    // had.
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->flags() & Qt::ItemIsUserCheckable)
            list->item(r)->setCheckState(entries.contains(list->item(r)->text()) ? Qt::Checked : Qt::Unchecked);
}

// The tick of every entry, in the list's order.
QList<bool> Shown(QListWidget* list) {
    QList<bool> out;
    for (int r = 0; r < list->count(); ++r) out << (list->item(r)->checkState() == Qt::Checked);
    return out;
}

// Writes one goods record with fixed VAT letter, group, unit and by-pieces flag. The barcode is
// 590 followed by the number, zero-padded to ten digits, so 7 gives 5900000000007. A return of 0
// from WriteGoodsRecord is taken as success.
void PutGoods(WorkImage& image, int n, const QString& name, uint32_t price, int packaging = 0) {
    GoodsFields g;
    g.number = n;
    g.name = name;
    g.vat = 'B';
    g.price = price;
    g.barcode = QStringLiteral("590%1").arg(n, 10, 10, QLatin1Char('0'));
    g.group = 1;
    g.packaging = uint8_t(packaging);
    g.byPieces = 1;
    g.unit = 2;
    QCOMPARE(WriteGoodsRecord(image, g), 0);
}

// Every table of a database a technician would prepare.
void FillImage(WorkImage& image) {
    // Fills records 1, 2 and the last listed number of each small table, so both ends of every
    // table hold data.
    for (const TableDescription* t : kSmallTables)
        for (int n : {1, 2, t->listed}) PutPcRecord(image, *t, n);
    // Goods 1 names packaging 1, which RegisterHasPackaging puts on the register. Goods 2000
    // carries the largest price.
    PutGoods(image, 1, QStringLiteral("Chleb żytni"), 450, 1);
    PutGoods(image, 7, QStringLiteral("Mleko"), 299);
    PutGoods(image, 2000, QStringLiteral("Ostatni"), 99999999);
    // The VAT table is read whole, patched in bytes 4 and 5, and written back whole.
    QByteArray vat = image.ReadBytesAt(layout::kVatTable, layout::kVatTableSize);
    vat[4] = char(0xDC);  // B: 15,00 %
    vat[5] = char(0x05);
    image.WriteBytesAt(layout::kVatTable, vat);
    // A quick key with two entries that ends the receipt, written to the position given by the
    // arguments 3 and 4.
    QuickKeyRecord key;
    key.count = 2;
    key.entries[0] = {1, 10000};
    key.entries[1] = {7, 25000};
    key.endsReceipt = true;
    AppState app;
    WriteQuickKey(image, app, 3, 4, key);
}

// The bytes of every table the copy carries.
QByteArray Tables(WorkImage& image) {
    QByteArray out;
    for (const TableDescription* t : kSmallTables) out += image.ReadBytesAt(t->area.First(), t->area.End() - t->area.First());
    out += image.ReadBytesAt(layout::kGoods.First(), layout::kGoods.End() - layout::kGoods.First());
    out += image.ReadBytesAt(layout::kVatTable, layout::kVatTableSize);
    // Every one of the 10 by 10 key positions is taken from byte 2 on, so the first two bytes of
    // each key record do not affect the comparison.
    for (int c = 1; c <= 10; ++c)
        for (int k = 1; k <= 10; ++k)  // the bytes a key frame carries
            out += image.ReadBytesAt(layout::QuickKeyOffset(c, k) + 2, layout::kQuickKeySize - 2);
    return out;
}

// The register already holds the packaging the PC goods name.
void RegisterHasPackaging(SimHarness& h) {
    h.sim.WithState([](SimState& s) {
        // A zero-filled record of the simulator's packaging size, with bytes 0 and 1 set, stored
        // as number 1.
        QByteArray rec(s.packagings.recordSize, '\0');
        rec[0] = 1;
        rec[1] = 'P';
        s.packagings.Set(1, rec);
    });
}

}  // namespace

class TestRegisterCopy : public QObject {
    Q_OBJECT
private slots:
    void toRegisterSendsEachUsedGoodsRecord();
    void toRegisterStopsOnAFailedFrame();
    void toRegisterCancelStopsAfterTheRecordInHand();
    void toRegisterEntriesAndEditors();
    void snapshotRoundTrip();
    void fromRegisterOfAShop();
    void goodsAloneNeedTheirTables();
    void databaseKeptUnlessTheUserLetsItGo();
    void fromRegisterBrokenOff();
    void doubleClickOpensTheEditor();
};

void TestRegisterCopy::toRegisterSendsEachUsedGoodsRecord() {
    GuiFixture f;
    FillImage(f.t.image);
    SimHarness& h = f.Connect();
    RegisterHasPackaging(h);
    TKopiaDoKasy w(f.t.services);
    w.show();
    // Only Goods is ticked, so each of the three goods records must go as its own 'T' frame.
    Tick(w.CheckListBox1, {RegisterTable::Goods});
    w.Button1->click();
    const QList<QByteArray> frames = h.Received();
    QCOMPARE(frames.size(), 3);
    QList<int> numbers;
    for (const QByteArray& frame : frames) {
        QCOMPARE(frame.at(6), 'T');
        // Bytes 4 and 5 are read as a little-endian frame number, and bytes 7 and 8 below as the
        // record number.
        QCOMPARE(uint8_t(frame[4]) | uint8_t(frame[5]) << 8, 1);  // frame number 1 every time
        QCOMPARE(uint8_t(frame[frame.size() - 3]), uint8_t(0));   // no confirmation on the register
        numbers << (uint8_t(frame[7]) | uint8_t(frame[8]) << 8);
    }
    QCOMPARE(numbers, (QList<int>{1, 7, 2000}));
    QCOMPARE(f.t.prompts.Texts().join("|"), QString());  // all sent: nothing to say
    // The bar counts records, so it reads three of three when the copy is done.
    QCOMPARE(w.ProgressBar1->maximum(), 3);
    QCOMPARE(w.ProgressBar1->value(), 3);
    // When the run ends, Panel1 is hidden and Button1 is enabled again.
    QVERIFY(!w.Panel1->isVisible());
    QVERIFY(w.Button1->isEnabled());
    h.sim.WithState([](SimState& s) {
        // The simulator holds the three records, and goods 7's name starts 2 bytes into its slot.
        QCOMPARE(s.goods.Used(), 3);
        QCOMPARE(QByteArray(s.goods.Slot(7) + 2, 5), QByteArray("Mleko"));
    });
}

void TestRegisterCopy::toRegisterStopsOnAFailedFrame() {
    struct Case {
        const char* fault;
        int sent;
        QStringList texts;
    };
    const QString failed = QStringLiteral("Wystąpił błąd transmisji.");
    // Each case puts a fault on the second goods frame. A bad acknowledgement or no reply stops
    // everything with a transmission error. An error reply counts a refused record: 1 of 6, being
    // three goods plus three cashiers.
    const Case cases[] = {
        {"T:2:ack:1", 2, {failed}},
        {"T:2:ack:2", 2, {failed}},
        {"T:2:noreply", 2, {failed}},
        // A refused record is counted and the copy goes on.
        {"T:2:error:6", 3, {QStringLiteral("Kasa nie przyjęła 1 z 6 wysłanych rekordów.")}},
    };
    for (const Case& c : cases) {
        GuiFixture f;
        FillImage(f.t.image);
        f.t.clock.timeoutDivisor = 10;
        SimHarness& h = f.Connect();
        RegisterHasPackaging(h);
        h.AddFault(QString::fromLatin1(c.fault));
        TKopiaDoKasy w(f.t.services);
        w.show();
        // Cashiers are ticked beside goods so that the 'K' count shows whether the copy went past
        // the failing table.
        Tick(w.CheckListBox1, {RegisterTable::Goods, RegisterTable::Cashiers});
        w.Button1->click();
        QCOMPARE(f.t.prompts.Texts().join("|"), c.texts.join("|"));
        QCOMPARE(h.Received('T').size(), c.sent);
        QCOMPARE(h.Received('K').size(), c.sent == 3 ? 3 : 0);  // a failure ends the whole copy
    }
}

void TestRegisterCopy::toRegisterCancelStopsAfterTheRecordInHand() {
    GuiFixture f;
    FillImage(f.t.image);
    SimHarness& h = f.Connect();
    TKopiaDoKasy w(f.t.services);
    w.show();
    // CheckBox1 ticks every entry, and Button2 is already enabled before the copy starts.
    w.CheckBox1->setChecked(true);
    QVERIFY(w.Button2->isEnabled());
    // "Anuluj" pressed as the copy shows its start: only "Anuluj" answers then.
    bool pressed = false;
    // The zero-delay timer fires once the click's copy lets events run. It checks that only Anuluj
    // is live, then presses it.
    QTimer::singleShot(0, &w, [&] {
        QVERIFY(w.Button2->isEnabled() && !w.Button1->isEnabled() && !w.CheckListBox1->isEnabled());
        w.Button2->click();
        pressed = true;
    });
    w.Button1->click();
    QVERIFY(pressed);
    QCOMPARE(f.t.prompts.Texts(), QStringList{QStringLiteral("Komunikacja przerwana przez użytkownika.")});
    // The record in hand (the VAT table) goes; nothing after.
    QCOMPARE(h.Received().size(), 1);
    QCOMPARE(h.Received('P').size(), 1);
    QVERIFY(w.isVisible());  // the cancel stopped the copy, not the window
    // After the cancel, Button1 is enabled again for another run.
    QVERIFY(w.Button1->isEnabled());
}

void TestRegisterCopy::toRegisterEntriesAndEditors() {
    GuiFixture f;
    TKopiaDoKasy w(f.t.services);
    QStringList opened;
    // openEditor is replaced so double clicks can be collected by form class name instead of
    // opening windows.
    w.openEditor = [&](const QString& name) { opened << name; };
    QCOMPARE(w.CheckListBox1->count(), 10);
    QCOMPARE(w.CheckListBox1->item(0)->text(), QStringLiteral("Baza towarów"));
    QCOMPARE(w.CheckListBox1->item(9)->text(), QStringLiteral("Zestaw raportów"));
    QListWidgetItem* reportSet = w.CheckListBox1->item(9);
    QCOMPARE(reportSet->toolTip(), QStringLiteral("Zestaw raportów nie jest wysyłany do kasy"));
    w.CheckBox1->setChecked(true);
    // CheckBox1 ticks every entry except the report set, which is never sent.
    QCOMPARE(Shown(w.CheckListBox1), (QList<bool>{true, true, true, true, true, true, true, true, true, false}));
    w.CheckBox1->setChecked(false);
    QVERIFY(!Shown(w.CheckListBox1).contains(true));
    // A double click on any entry, the report set included, asks openEditor for that table's form.
    for (int row : {0, 5, 8, 9}) emit w.CheckListBox1->itemDoubleClicked(w.CheckListBox1->item(row));
    QCOMPARE(opened, (QStringList{"TProgramowanieTowarow", "TProgramowanieStawekPTU", "TProgramowanieKlawiszySzybkich",
                                  "TProgramowanieZestawuRaportow"}));
}

void TestRegisterCopy::snapshotRoundTrip() {
    GuiFixture f;
    FillImage(f.t.image);
    const QByteArray prepared = Tables(f.t.image);
    SimHarness& h = f.Connect();
    TKopiaDoKasy to(f.t.services);
    to.show();
    // Ticking everything sends all tables, which must raise no prompt at all.
    to.CheckBox1->setChecked(true);
    to.Button1->click();
    QCOMPARE(f.t.prompts.Texts(), QStringList{});
    // One 'S' frame goes for each of the 100 quick key positions.
    QCOMPARE(h.Received('S').size(), 100);
    h.sim.WithState([](SimState& s) { QCOMPARE(s.quickKeys.Record(24).mid(2, 3), QByteArray::fromHex("020100")); });

    TKopiowanieKasy from(f.t.services);
    from.show();
    from.CheckBox1->setChecked(true);
    // No to the save question lets the copy replace the prepared database without saving it.
    f.t.prompts.answers = {PromptAnswer::No};  // the prepared database is not saved
    h.sim.ClearLog();
    from.Button1->click();
    QCOMPARE(f.t.prompts.shown.first().icon, PromptIcon::Warning);
    // After coming back from the register, every carried byte must match what was prepared.
    QCOMPARE(Tables(f.t.image), prepared);
    // The copy leaves a new, modified database named after the copy, and the program online.
    QCOMPARE(f.t.app.databaseName, QStringLiteral("Kopia kasy 2026-12-10"));
    QVERIFY(f.t.app.databaseModified);
    QCOMPARE(f.t.app.workMode, int(ModeOnline));
    // The register's order, each table once.
    QByteArray commands;
    // Frames with 0x06 in the command byte are acknowledgements and are left out, so only the
    // requests remain.
    for (const QByteArray& frame : h.Received())
        if (frame.at(6) != 0x06) commands += frame.at(6);
    QCOMPARE(commands, QByteArray("PZGTRKFWNJS"));
    QCOMPARE(h.Received('Z').first(), RegisterFrame(11, 1, 'Z', Hex("0000")));
}

void TestRegisterCopy::fromRegisterOfAShop() {
    GuiFixture f;
    SimHarness& h = f.Connect();
    SimState shop;
    h.sim.WithState([&](SimState& s) {
        s.LoadDemo();
        // Currencies become an empty table of the same record size and count, and the summary must
        // show 0 for them.
        s.currencies = SimTable(s.currencies.recordSize, s.currencies.count);  // an empty table
        s.header.replace(0, 12, "SKLEP U ZELK");
        shop = s;
    });
    f.t.app.workMode = ModeRegisterOnly;  // no database open: nothing to ask
    f.t.image.Close();
    TKopiowanieKasy w(f.t.services);
    w.show();
    w.CheckBox1->setChecked(true);
    w.Button1->click();
    const QStringList texts = f.t.prompts.Texts();
    QCOMPARE(texts.size(), 1);  // the empty table says nothing of its own
    // Each table's count is taken from the shop state the simulator held, so the text follows the
    // demo data.
    QString expected = QStringLiteral("Skopiowano z kasy:\nBaza stawek PTU: 1\nBaza opakowań: %1\nBaza grup towarowych: %2\n"
                                      "Baza towarów: %3\nBaza rabatów i narzutów: %4\nBaza kasjerów: %5\n"
                                      "Baza form płatności: %6\nBaza walut obcych: 0\nNagłówek paragonu: 1\n"
                                      "Jednostki towarowe: 1\nBaza klawiszy szybkich: %7")
                           .arg(shop.packagings.Used()).arg(shop.groups.Used()).arg(shop.goods.Used())
                           .arg(shop.discounts.Used()).arg(shop.cashiers.Used()).arg(shop.paymentForms.Used())
                           .arg(shop.quickKeys.Used());
    QCOMPARE(texts.first(), expected);
    QCOMPARE(f.t.app.workMode, int(ModeOnline));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Each record as the register holds it, through the goods record of the goods
    // synchronization.
    for (int n = 1; n <= 2000; ++n) {
        // Only the goods numbers present on the register are compared, each through the sync
        // conversion to the PC record.
        if (!shop.goods.Present(n)) continue;
        QCOMPARE(f.t.image.ReadBytesAt(layout::kGoods.Offset(n), layout::kGoods.recordSize),
                 PcGoodsRecordFromRegister(shop.goods.Record(n)));
    }
    for (const TableDescription* t : kSmallTables) {
        const SyncMember& m = SyncMemberOf(t->id);
        const SimTable& held = SimTableOf(shop, t->id);
        // The small tables are checked the same way, through each table's sync member.
        for (int n = 1; n <= held.count; ++n)
            if (held.Present(n))
                QCOMPARE(f.t.image.ReadBytesAt(t->area.Offset(n), t->area.recordSize), PcRecordFromRegister(m, held.Record(n)));
    }
    QCOMPARE(f.t.image.ReadBytesAt(layout::kHeader, layout::kHeaderSize), shop.header);
    QCOMPARE(f.t.image.ReadBytesAt(layout::kVatTable, layout::kVatTableSize), shop.vat);
    QCOMPARE(f.t.app.goodsUnits, (QStringList{"kg ", "l  ", "m  "}));  // as the units window shows them
}

void TestRegisterCopy::goodsAloneNeedTheirTables() {
    GuiFixture f;
    FillImage(f.t.image);
    const QByteArray before = Tables(f.t.image);
    SimHarness& h = f.Connect();
    TKopiowanieKasy w(f.t.services);
    w.show();
    // Goods is ticked with groups only, without VAT rates or packaging.
    Tick(w.CheckListBox1, {RegisterTable::Goods, RegisterTable::Groups});
    w.Button1->click();
    QCOMPARE(f.t.prompts.Texts(),
             QStringList{QStringLiteral("Baza towarów jest powiązana z bazą stawek PTU, opakowań oraz grup towarowych.")});
    // Refusing the copy ticks the two missing tables beside the chosen ones, four in all.
    QCOMPARE(Shown(w.CheckListBox1), (QList<bool>{true, true, true, false, false, false, false, true}));
    QCOMPARE(h.Received().size(), 0);
    QCOMPARE(Tables(f.t.image), before);  // the open database is still there
    // The database keeps its name, so it was never replaced.
    QCOMPARE(f.t.app.databaseName, QStringLiteral("Bez nazwy"));
}

void TestRegisterCopy::databaseKeptUnlessTheUserLetsItGo() {
    // Cancel, or a save that did not happen, leaves the open database and sends nothing.
    for (bool cancel : {true, false}) {
        GuiFixture f;
        FillImage(f.t.image);
        const QByteArray before = Tables(f.t.image);
        SimHarness& h = f.Connect();
        TKopiowanieKasy w(f.t.services);
        int saves = 0;
        // saveDatabase counts its calls and reports failure, so even Yes must stop the copy.
        w.saveDatabase = [&] { return ++saves, false; };
        w.show();
        Tick(w.CheckListBox1, {RegisterTable::Cashiers});
        f.t.prompts.answers = {cancel ? PromptAnswer::Cancel : PromptAnswer::Yes};
        w.Button1->click();
        QCOMPARE(f.t.prompts.Texts(),
                 QStringList{QStringLiteral("Aktualnie edytowana baza zostanie utracona. Czy chcesz zapisać zmiany w "
                                            "aktualnie edytowanej bazie?")});
        QCOMPARE(f.t.prompts.shown.first().buttons, PromptButtons::YesNoCancel);
        // Save is tried only for Yes; Cancel stops at once.
        QCOMPARE(saves, cancel ? 0 : 1);
        QCOMPARE(h.Received().size(), 0);
        QCOMPARE(Tables(f.t.image), before);
    }
}

void TestRegisterCopy::fromRegisterBrokenOff() {
    GuiFixture f;
    f.t.clock.timeoutDivisor = 10;
    SimHarness& h = f.Connect();
    h.sim.WithState([](SimState& s) { s.LoadDemo(); });
    h.AddFault(QStringLiteral("T:3:noreply"));  // the third goods record never comes
    TKopiowanieKasy w(f.t.services);
    w.show();
    w.CheckBox1->setChecked(true);
    // No to the save question lets the copy go ahead.
    f.t.prompts.answers = {PromptAnswer::No};
    w.Button1->click();
    const QStringList texts = f.t.prompts.Texts();
    QCOMPARE(texts.size(), 3);  // the question, the reader's own message, the summary
    QCOMPARE(texts[1], SilenceText(QStringLiteral("Brak komunikacji.")));
    QVERIFY2(texts[2].startsWith(QStringLiteral("Kopiowanie danych z kasy nie zostało ukończone. Skopiowano:\n")), qPrintable(texts[2]));
    // Two goods records arrived before the fault, so the summary ends with 2.
    QVERIFY(texts[2].endsWith(QStringLiteral("\nBaza towarów: 2")));
    QVERIFY(h.Received('R').isEmpty());  // nothing asked after the failure
    QVERIFY(w.isVisible());
    QVERIFY(f.t.app.databaseModified);  // what came is there to be saved
}

void TestRegisterCopy::doubleClickOpensTheEditor() {
    GuiFixture f;
    QWidget main;
    FormRegistry forms;
    // Real forms are built here, so a double click opens the editor as a modal window rather than
    // calling a stub.
    CreateForms(f.t.services, forms, &main);
    auto* w = forms.Get<TKopiaDoKasy>(QStringLiteral("TKopiaDoKasy"));
    QVERIFY(w);
    QStringList opened;
    for (int row : {6, 9}) {
        // Each timer is set before its emit, so it fires inside the modal loop, records the
        // modal's object name and closes it, letting the emit return.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened << modal->objectName();
                modal->close();
            }
        });
        emit w->CheckListBox1->itemDoubleClicked(w->CheckListBox1->item(row));
    }
    // Row 6 opens the packaging editor, and row 9 the report set editor.
    QCOMPARE(opened, (QStringList{"TProgramowanieOpakowan", "TProgramowanieZestawuRaportow"}));
}

QTEST_MAIN(TestRegisterCopy)
#include "test_registercopy.moc"
