// The single-setting forms: their conversions in the core, then each form driven
// through its named controls against the simulated register.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include "goods/Programowanietowarow.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "link/registererrors.h"
#include "shell/Forms.h"
#include "shell/Menuglowne.h"
#include "support/guifixture.h"
#include "support/simharness.h"
#include "support/testsupport.h"
#include "tables/Jednostkitowarowe.h"
#include "tables/Programowanienip.h"
#include "tables/Programowaniestawekptu.h"
#include "tables/Programowanietablicyhalo.h"
#include "tables/Programowaniewalutyewidencyjnej.h"
#include "tables/Programowaniezegara.h"
#include "tables/settingvalues.h"

using namespace layout;

// Registered so that VatState can be a column type in vatRate_data.
Q_DECLARE_METATYPE(VatState)

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // Conversions.
    void vatRate_data();
    void vatRate();
    void vatDisplay();
    void smallValues();
    void haloAmounts_data();
    void haloAmounts();
    // Forms.
    void vatSaveAndFields();
    void vatSendAnswers();
    void clockFrame();
    void recordCurrencyInRegister();
    void recordCurrencyInDatabase();
    void trainingNip();
    void haloTable();
    void goodsUnits();
    void openedFromMainWindow();

private:
    // Created in init and deleted in cleanup, so each test gets a fresh fixture.
    GuiFixture* f_ = nullptr;
    // Points into *f_, so it is valid only between init and cleanup.
    TestServices* t_ = nullptr;
};

// Each test starts offline. The tests that need the simulated register connect it themselves
// through f_->Connect().
void TestSettings::init() {
    f_ = new GuiFixture;
    t_ = &f_->t;
    t_->app.workMode = ModeOffline;
}

// After this, t_ dangles until the next init sets it again.
void TestSettings::cleanup() { delete f_; }

// The letter column runs from 0 to 6 for A to G. The stored column is the rate in hundredths of a
// percent, with -1 meaning the table is refused. "23", "23.00" and "23,00" all give 2300, and
// "0,29" gives 29. "655,36" would be 65536, which is past 16 bits; 100 is refused as well.
void TestSettings::vatRate_data() {
    QTest::addColumn<int>("letter");
    QTest::addColumn<VatState>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");  // -1: refused
    QTest::newRow("23") << 0 << VatState::Taxed << "23" << 2300;
    QTest::newRow("23.00") << 0 << VatState::Taxed << "23.00" << 2300;
    QTest::newRow("23,00") << 0 << VatState::Taxed << "23,00" << 2300;
    QTest::newRow("99,99") << 1 << VatState::Taxed << "99,99" << 9999;
    QTest::newRow("0,29 on A") << 0 << VatState::Taxed << "0,29" << 29;
    QTest::newRow("0,29 on C") << 2 << VatState::Taxed << "0,29" << 29;
    QTest::newRow("0") << 3 << VatState::Taxed << "0" << 0;
    QTest::newRow("100") << 0 << VatState::Taxed << "100" << -1;
    QTest::newRow("-1") << 0 << VatState::Taxed << "-1" << -1;
    QTest::newRow("655,36") << 6 << VatState::Taxed << "655,36" << -1;
    QTest::newRow("two dots") << 0 << VatState::Taxed << "2.3.0" << -1;
    QTest::newRow("letters") << 0 << VatState::Taxed << "abc" << -1;
    // Exempt and inactive rows store 0xFFFF and 0xFFFE without reading their text, so even "abc"
    // and "-7" pass.
    QTest::newRow("exempt, whatever the field") << 4 << VatState::Exempt << "abc" << 0xFFFF;
    QTest::newRow("inactive, whatever the field") << 5 << VatState::Inactive << "-7" << 0xFFFE;
}

// Only the chosen row is filled. The other rows keep a default VatRow, which the loop below
// expects to come out inactive (0xFFFE).
void TestSettings::vatRate() {
    QFETCH(int, letter);
    QFETCH(VatState, state);
    QFETCH(QString, text);
    QFETCH(int, stored);
    std::array<VatRow, 7> rows;
    rows[size_t(letter)] = {state, text};
    const Checked<QByteArray> table = VatTableFromRows(rows);
    if (stored < 0) {
        // A refused table carries only the error text checked here.
        QCOMPARE(table.error, QStringLiteral("Błędnie wypełnione pola!"));
        return;
    }
    QVERIFY(table.ok());
    // The table is 21 bytes: seven records, each holding the letter followed by a two-byte value.
    QCOMPARE(table.value.size(), 21);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(table.value[3 * i], char('A' + i));
        // The value is little-endian, so 2250 is stored as ca 08.
        const int v = uint8_t(table.value[3 * i + 1]) | uint8_t(table.value[3 * i + 2]) << 8;
        QCOMPARE(v, i == letter ? stored : 0xFFFE);
    }
}

// The reverse conversion turns hundredths back into text with two decimals and a dot, so 5 becomes
// "0.05". Inactive and exempt rows show "0.00", and 10000 (above 99.99) gives no row at all.
void TestSettings::vatDisplay() {
    struct Case { uint16_t value; bool shown; VatState state; const char* text; };
    const Case cases[] = {{2300, true, VatState::Taxed, "23.00"}, {5, true, VatState::Taxed, "0.05"},
                          {700, true, VatState::Taxed, "7.00"},   {0, true, VatState::Taxed, "0.00"},
                          {9999, true, VatState::Taxed, "99.99"}, {0xFFFE, true, VatState::Inactive, "0.00"},
                          {0xFFFF, true, VatState::Exempt, "0.00"}, {10000, false, VatState::Taxed, ""}};
    for (const Case& c : cases) {
        const auto row = VatRowFromValue(c.value);
        QCOMPARE(row.has_value(), c.shown);
        if (!row) continue;
        QCOMPARE(row->state, c.state);
        QCOMPARE(row->text, QString::fromLatin1(c.text));
    }
}

// Right-aligns the register symbol in three bytes. The database rate takes at most one dot. The
// rate is shown with a comma and no trailing zeros. A seven-digit NIP is padded with zeros to ten,
// while a dashed NIP stays as typed. A unit is padded with spaces to three characters. A HALO
// amount in grosz is shown with two decimals.
void TestSettings::smallValues() {
    QCOMPARE(RecordCurrencySymbolField(QStringLiteral("EU")), QByteArray(" EU"));
    QCOMPARE(RecordCurrencySymbolField(QStringLiteral("EUR")), QByteArray("EUR"));
    QCOMPARE(ParseDatabaseRate(QStringLiteral("4.3")).value_or(0), 4.3);
    QVERIFY(!ParseDatabaseRate(QStringLiteral("4.3.1")));
    QVERIFY(!ParseDatabaseRate(QStringLiteral("x")));
    QCOMPARE(FormatRate(4.3), QStringLiteral("4,3"));
    QCOMPARE(FormatRate(4), QStringLiteral("4"));
    QCOMPARE(PaddedNip(QStringLiteral("1234567")), QStringLiteral("1234567000"));
    QCOMPARE(PaddedNip(QStringLiteral("123-456-78-90")), QStringLiteral("123-456-78-90"));
    QCOMPARE(GoodsUnitText(QStringLiteral("kg")), QStringLiteral("kg "));
    QCOMPARE(GoodsUnitText(QStringLiteral("l")), QStringLiteral("l  "));
    QCOMPARE(GoodsUnitText(QString()), QStringLiteral("   "));
    // The reply holds three 3-byte slots padded with zero bytes ("kg\0", "l\0\0", "szt"). A reply
    // holding only "m" leaves the last two units empty.
    QCOMPARE(GoodsUnitsFromReply(QByteArray("kg\0l\0\0szt", 9)), (QStringList{"kg", "l", "szt"}));
    QCOMPARE(GoodsUnitsFromReply(QByteArray("m", 1)), (QStringList{"m", "", ""}));
    QCOMPARE(FormatHaloAmount(100), QStringLiteral("1,00"));
    QCOMPARE(FormatHaloAmount(5), QStringLiteral("0,05"));
}

// The amount is in grosz, with -1 meaning refused. "2,5" and "2.5" both give 250. Extra decimals
// are cut off, so "0,019" gives 1, not 2.
void TestSettings::haloAmounts_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("grosz");  // -1: refused
    QTest::newRow("2,5") << "2,5" << 250;
    QTest::newRow("2.5") << "2.5" << 250;
    QTest::newRow("0,05") << "0,05" << 5;
    QTest::newRow("0,019 truncated") << "0,019" << 1;
    QTest::newRow("letter") << "5a" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("beyond the register") << "999999999" << -1;
}

// All nine fields are "1" except field 4. Field 0 coming out as 100 shows that the other fields
// still parse. A single bad field makes the whole parse return the error.
void TestSettings::haloAmounts() {
    QFETCH(QString, field);
    QFETCH(int, grosz);
    QStringList fields(9, QStringLiteral("1"));
    fields[4] = field;
    const auto parsed = ParseHaloAmounts(fields);
    if (grosz < 0) {
        QCOMPARE(parsed.error, QStringLiteral("Błędnie wypełnione pola!"));
    } else {
        QVERIFY(parsed.ok());
        QCOMPARE(parsed.value[4], grosz);
        QCOMPARE(parsed.value[0], 100);
    }
}

// BitBtn1 saves into the database image and BitBtn2 sends to the register. The window starts from
// a new image.
void TestSettings::vatSaveAndFields() {
    TProgramowanieStawekPTU form(t_->services);
    form.show();
    // A new image: A 23 %, B 8 %, C 0 %, D 5 %, E and F inactive, G exempt.
    QCOMPARE(form.Edits[0]->text(), QStringLiteral("23.00"));
    QVERIFY(form.Taxed[0]->isChecked());
    QVERIFY(form.Inactive[4]->isChecked());
    QVERIFY(form.Exempt[6]->isChecked());
    QVERIFY(!form.Edits[6]->isEnabled());
    // Sending needs the register, and init left the fixture offline.
    QVERIFY(!form.BitBtn2->isEnabled());  // no register
    form.Edits[0]->setText(QStringLiteral("22,5"));
    form.Edits[4]->setText(QStringLiteral("nonsense"));  // an inactive row is not read
    // Choosing exempt for B disables B's rate edit.
    form.findChild<QRadioButton*>("PTU_B_Z")->click();
    QVERIFY(!form.Edits[1]->isEnabled());
    form.BitBtn1->click();
    QVERIFY(t_->prompts.shown.isEmpty());
    // A at 22.50 is 2250 (ca 08), B exempt is ff ff, C is 0, D at 5.00 is 500 (f4 01), E and F
    // inactive are fe ff, and G exempt is ff ff.
    QCOMPARE(t_->image.ReadBytesAt(kVatTable, 21).toHex(' '),
             QByteArray("41 ca 08 42 ff ff 43 00 00 44 f4 01 45 fe ff 46 fe ff 47 ff ff"));
    // After a save the fields are shown again from the stored values, so "22,5" becomes "22.50"
    // and exempt B shows "0.00".
    QCOMPARE(form.Edits[0]->text(), QStringLiteral("22.50"));
    QCOMPARE(form.Edits[1]->text(), QStringLiteral("0.00"));
    QVERIFY(t_->app.databaseModified);
    // A refused rate writes nothing.
    t_->app.databaseModified = false;
    const QByteArray before = t_->image.ReadBytesAt(kVatTable, 21);
    form.Edits[3]->setText(QStringLiteral("100"));
    form.BitBtn1->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{"Błędnie wypełnione pola!"});
    QCOMPARE(t_->image.ReadBytesAt(kVatTable, 21), before);
    QVERIFY(!t_->app.databaseModified);
    // Enter saves.
    t_->prompts.Clear();
    form.Edits[3]->setText(QStringLiteral("5"));
    // Return in a rate edit saves, just as BitBtn1 does, and reformats the field.
    QTest::keyClick(form.Edits[3], Qt::Key_Return);
    QVERIFY(t_->prompts.shown.isEmpty());
    QCOMPARE(form.Edits[3]->text(), QStringLiteral("5.00"));
}

namespace {
// Keeps only message prompts, so the write's confirmation question is not counted as an outcome.
QStringList Messages(const ScriptedPrompts& p) {
    QStringList out;
    for (const auto& shown : p.shown)
        if (shown.kind == QLatin1String("message")) out << shown.text;
    return out;
}
}  // namespace

// Needs the simulated register so that BitBtn2 is enabled and the current rates can be read for
// the question.
void TestSettings::vatSendAnswers() {
    SimHarness& h = f_->Connect();
    TProgramowanieStawekPTU form(t_->services);
    form.show();
    QVERIFY(form.BitBtn2->isEnabled());
    form.CheckBox1->click();  // confirmation on the register keyboard
    form.Edits[0]->setText(QStringLiteral("22,5"));
    form.Exempt[1]->click();
    // Every VAT write costs fiscal memory: asked first, naming what changes
    // against what the register holds now; "Nie" sends nothing.
    t_->prompts.answers = {PromptAnswer::No};
    form.BitBtn2->click();
    const QString question = QStringLiteral("Zapis stawek PTU do kasy jest zapisywany w pamięci fiskalnej i liczba "
                                            "takich zapisów jest ograniczona. Wysłać?");
    // The question lists only the rows that change, each one as the register's current value
    // against the new one.
    QCOMPARE(t_->prompts.Texts(), QStringList{question + "\nZmienią się:\nPTU A: 23.00% -> 22.50%\nPTU B: 8.00% -> zwolniona"});
    QCOMPARE(t_->prompts.shown.value(0).buttons, PromptButtons::YesNo);
    // After "Nie" the only P frame is the 11-byte read of the register's rates, made before
    // asking.
    QVERIFY(h.Received('P').size() == 1 && h.Received('P')[0].size() == 11);  // only the read
    // "Tak": sent, and the acceptance is the window's status line, not a box.
    t_->prompts.Clear();
    form.BitBtn2->click();
    QCOMPARE(Messages(t_->prompts), QStringList{});
    QCOMPARE(form.findChild<QLabel*>("LabelStatus")->text(), QStringLiteral("Zapisano stawki PTU."));
    const QByteArray table = t_->image.ReadBytesAt(kVatTable, 21);
    // The write carries the saved image table followed by a trailing byte 1. CheckBox1 is checked
    // at this point.
    QCOMPARE(h.Received('P').last(), RegisterFrame(31, 0x8001, 'P', table + QByteArray(1, '\1')));
    // The simulated register now holds exactly the table from the image.
    h.sim.WithState([&](SimState& s) { QCOMPARE(s.vat, table); });

    // An invalid field: the user is told, and nothing at all goes to the register.
    t_->prompts.Clear();
    const int sent = int(h.Received('P').size());
    form.Edits[0]->setText(QStringLiteral("x"));
    form.BitBtn2->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{"Błędnie wypełnione pola!"});
    // An invalid field stops the send before anything goes out, so the count of P frames is
    // unchanged.
    QCOMPARE(int(h.Received('P').size()), sent);

    // The register's answers, each told once (the read before is the first P frame).
    struct Case { const char* fault; bool confirm; QStringList shown; };
    // "P:2" targets the second P frame, which is the write that follows the read. With keyboard
    // confirmation a silent register shows nothing; without it, the silence text appears. A bad
    // acknowledgement gives the transmission-error text, and error 35 gives its refusal text.
    const Case cases[] = {
        {"P:2:noreply", true, {}},
        {"P:2:noreply", false, {SilenceText()}},
        {"P:2:ack:1", false, {"Wystąpił błąd transmisji.\nSprawdź kabel i prędkość transmisji (Komunikacja → "
                              "Parametry transmisji), potem powtórz."}},
        {"P:2:error:35", false, {RefusalText(35)}},
    };
    // Shortens the waits for the silent cases.
    t_->clock.timeoutDivisor = 5;
    form.Edits[0]->setText(QStringLiteral("23"));
    for (const Case& c : cases) {
        h.sim.ClearFaults();
        h.AddFault(QString::fromLatin1(c.fault));
        // Clicks only when the box differs from the case, because a click toggles it.
        if (form.CheckBox1->isChecked() != c.confirm) form.CheckBox1->click();
        t_->prompts.Clear();
        form.BitBtn2->click();
        QCOMPARE(Messages(t_->prompts), c.shown);
    }
}

// The window opens on the fixture clock's current date and hour.
void TestSettings::clockFrame() {
    SimHarness& h = f_->Connect();
    TProgramowanieZegara form(t_->services);
    form.show();
    QCOMPARE(form.DateTimePicker1->date(), t_->clock.Now().date());
    QCOMPARE(form.DateTimePicker2->time().hour(), t_->clock.Now().time().hour());
    form.DateTimePicker1->setDate(QDate(2024, 2, 29));
    form.DateTimePicker2->setTime(QTime(23, 59, 58, 700));
    // A date before the register's last daily report is refused, and the read
    // itself tells why.
    QTest::keyClick(form.DateTimePicker2, Qt::Key_Return);
    // Return alone attempts the send, and the register refuses the date with error 83.
    QCOMPARE(t_->prompts.Texts(), QStringList{RefusalText(83)});
    t_->prompts.Clear();
    // Moving the last daily report to 2024-01-01 puts the chosen date after it.
    h.sim.WithState([](SimState& s) { s.lastDailyReport = QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    form.BitBtn2->click();
    QCOMPARE(h.Received('C').size(), 2);
    // The year 2024 is little-endian (E8 07), followed by month 02 and day 1D (29), then 17 3B 3A
    // for 23:59:58. The 700 ms are not carried.
    QCOMPARE(h.Received('C')[1], RegisterFrame(17, 0x8001, 'C', Hex("E8 07 02 1D 17 3B 3A 00")));
    QCOMPARE(t_->prompts.Texts(), QStringList{});
    QCOMPARE(form.findChild<QLabel*>("LabelStatus")->text(), QStringLiteral("Zegar kasy ustawiono na 2024-02-29 23:59:58."));
    h.AddFault(QStringLiteral("C:1:noreply"));
    // Shortens the wait for the silent send.
    t_->clock.timeoutDivisor = 5;
    form.BitBtn2->click();
    // The register may have set its clock all the same: said so, with what to look at.
    QCOMPARE(t_->prompts.Texts(), QStringList{"Brak komunikacji\nNie wiadomo, czy kasa wykonała polecenie - sprawdź datę "
                                              "i godzinę na wyświetlaczu kasy, zanim je powtórzysz."});
    // After silence the status line is cleared, so it does not claim the earlier time.
    QCOMPARE(form.findChild<QLabel*>("LabelStatus")->text(), QString());
}

// With empty fields, the first Button1 click only shows Label4 and Label5 and sends nothing.
void TestSettings::recordCurrencyInRegister() {
    SimHarness& h = f_->Connect();
    TProgramowanieWalutyEwidencyjnej form(t_->services);
    form.show();
    form.Button1->click();
    QVERIFY(form.Label4->isVisible() && form.Label5->isVisible());
    QVERIFY(h.Received('E').isEmpty());
    form.Edit1->setText(QStringLiteral("4.3"));
    form.Edit2->setText(QStringLiteral("EU"));
    // Label6 follows the symbol as it is typed.
    QCOMPARE(form.Label6->text(), QStringLiteral("(EU/PLN)"));
    form.DateTimePicker1->setDate(QDate(2025, 1, 1));
    form.CheckBox1->setChecked(true);
    // Enter never makes the change; the button asks first, and "Nie" sends nothing.
    QTest::keyClick(form.Edit2, Qt::Key_Return);
    QVERIFY(t_->prompts.shown.isEmpty());
    t_->prompts.answers = {PromptAnswer::No};
    form.Button1->click();
    const QString question =
        QStringLiteral("Zmienić walutę ewidencyjną kasy na EU od dnia 2025-01-01? Tej zmiany nie można cofnąć.");
    QCOMPARE(t_->prompts.Texts(), QStringList{question});
    QVERIFY(h.Received('E').isEmpty());
    t_->prompts.Clear();
    form.Button1->click();
    // After a completed change, Label4 is hidden again.
    QVERIFY(!form.Label4->isVisible());
    QCOMPARE(Messages(t_->prompts), QStringList{});  // the register's acceptance is the status line
    QCOMPARE(form.findChild<QLabel*>("LabelStatus")->text(), QStringLiteral("Zmianę waluty ewidencyjnej zapisano w kasie."));
    QCOMPARE(h.Received('E').size(), 1);
    QCOMPARE(h.Received('E')[0],
             RegisterFrame(23, 0x8001, 'E', Hex("C0 20 90 02 07 20 45 55 01 01 E9 07 01 01")));
    h.sim.WithState([](SimState& s) { QCOMPARE(s.newRecordCurrency, QByteArray(" EU")); });
    struct Case { const char* rate; const char* fault; QString shown; };
    // "05" and "4," are refused before sending, each with its own message text. The other two
    // cases reach the register and fail there.
    const Case cases[] = {
        {"05", nullptr, QStringLiteral("Błędna wartość w polu Kurs")},
        {"4,", nullptr, QStringLiteral("     Błędna wartość w polu Kurs     ")},
        {"4", "E:1:error:33", RefusalText(33)},
        {"4", "E:1:noreply", SilenceText()},
    };
    t_->clock.timeoutDivisor = 5;
    for (const Case& c : cases) {
        h.sim.ClearFaults();
        if (c.fault) h.AddFault(QString::fromLatin1(c.fault));
        t_->prompts.Clear();
        form.Edit1->setText(QString::fromLatin1(c.rate));
        form.Button1->click();
        QCOMPARE(Messages(t_->prompts), QStringList{c.shown});
    }
    // One accepted write plus the two faulted ones make three E frames.
    QCOMPARE(h.Received('E').size(), 3);  // the refused rates sent nothing
}

// Offline, Button3 converts the database rather than the register.
void TestSettings::recordCurrencyInDatabase() {
    GoodsFields g;
    g.number = 1;
    g.name = QStringLiteral("Chleb");
    g.price = 100;
    // One goods record priced at 100 is the price to be converted.
    QCOMPARE(WriteGoodsRecord(t_->image, g), 0);
    TProgramowanieWalutyEwidencyjnej form(t_->services);
    form.show();
    form.Edit1->setText(QStringLiteral("4.3"));
    form.Edit2->setText(QStringLiteral("EU"));
    t_->prompts.answers = {PromptAnswer::No};
    form.Button3->click();
    // After "Nie" the price, the symbol and the stored change are untouched, and the window stays
    // open.
    QCOMPARE(t_->prompts.Texts(), QStringList{"Przeliczyć ceny wszystkich towarów według kursu 4,3?"});
    QCOMPARE(ReadGoodsRecord(t_->image, 1).price, 100u);
    QCOMPARE(t_->app.recordCurrencySymbol, QStringLiteral("PLN"));
    QCOMPARE(t_->image.ReadBytesAt(kRecordCurrencyChange, 3), QByteArray(3, '\0'));
    QVERIFY(!t_->app.databaseModified);
    QVERIFY(form.isVisible());
    t_->prompts.Clear();
    t_->prompts.answers = {PromptAnswer::Yes};
    form.Button3->click();
    QCOMPARE(t_->prompts.Texts(), (QStringList{"Przeliczyć ceny wszystkich towarów według kursu 4,3?",
                                               "Zamieniono walutę ewidencyjną na  EU. Kurs wymiany: 4,3"}));
    // 100 times the rate 4.3 gives 430.
    QCOMPARE(ReadGoodsRecord(t_->image, 1).price, 430u);
    // In the image the symbol is left-aligned and padded with a zero byte, unlike the " EU" sent
    // to the register.
    QCOMPARE(t_->image.ReadBytesAt(kRecordCurrencyChange, 3), QByteArray("EU\0", 3));
    QCOMPARE(t_->app.recordCurrencySymbol, QStringLiteral("EU"));
    QVERIFY(t_->app.databaseModified);
    // A completed change closes the window.
    QVERIFY(!form.isVisible());
    // A rate that is no number.
    t_->prompts.Clear();
    form.show();
    form.Edit1->setText(QStringLiteral("4.3.1"));
    form.Button3->click();
    // "4.3.1" fails the rate parse, so only the error is shown and no question is asked.
    QCOMPARE(t_->prompts.Texts(), QStringList{"     Błędna wartość w polu Kurs     "});
}

void TestSettings::trainingNip() {
    SimHarness& h = f_->Connect();
    TProgramowanieNIP form(t_->services);
    form.show();
    // Seven characters, three short of a full NIP.
    form.Edit2->setText(QStringLiteral("1234567"));
    // A short NIP is filled with zeros only after the user has seen it.
    const QString question = QStringLiteral("NIP ma 7 znaków; zostanie wysłany jako 1234567000. Wysłać?");
    t_->prompts.answers = {PromptAnswer::No};
    form.BitBtn5->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{question});
    // After "Nie" nothing is sent, and the window is enabled again.
    QVERIFY(h.Received('I').isEmpty());
    QVERIFY(form.isEnabled());
    t_->prompts.Clear();
    form.BitBtn5->click();
    QCOMPARE(h.Received('I').size(), 1);
    // The frame carries the ten padded NIP characters followed by six zero bytes.
    QCOMPARE(h.Received('I')[0], RegisterFrame(25, 0x8001, 'I', QByteArray("1234567000") + QByteArray(6, '\0')));
    // The fixture clock recorded one pause of 1000 around the send.
    QCOMPARE(t_->clock.pauses, QList<int>{1000});
    // The same question was asked again before this send went out.
    QCOMPARE(t_->prompts.Texts(), QStringList{question});
    // The window is enabled again once the send has ended.
    QVERIFY(form.isEnabled());
    h.sim.WithState([](SimState& s) { QCOMPARE(s.nip, QByteArray("1234567000")); });
    h.AddFault(QStringLiteral("I:1:noreply"));
    t_->clock.timeoutDivisor = 5;
    t_->prompts.Clear();
    form.Edit2->setText(QStringLiteral("1234567890"));
    // A ten-digit NIP needs no padding question, so the silence text is the only prompt.
    form.BitBtn5->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{SilenceText()});
}

// Offline, the window opens on the new image's amounts with sending disabled. BitBtn4 saves into
// the image.
void TestSettings::haloTable() {
    TProgramowanieTablicyHalo form(t_->services);
    form.show();
    QCOMPARE(form.Edits[0]->text(), QStringLiteral("1,00"));
    QCOMPARE(form.Edits[8]->text(), QStringLiteral("500,00"));
    QVERIFY(!form.BitBtn2->isEnabled());
    form.Edits[1]->setText(QStringLiteral("2,5"));
    form.BitBtn4->click();
    // Edit i is a 4-byte value at kHalo + 4 + 4·i, so Edits[1] sits at kHalo + 8. The word at
    // kHalo itself stays 0.
    QCOMPARE(t_->image.ReadLongAt(kHalo + 8), 250u);
    QCOMPARE(t_->image.ReadLongAt(kHalo), 0u);
    QVERIFY(t_->app.databaseModified);
    t_->app.databaseModified = false;
    form.Edits[1]->setText(QStringLiteral("7"));
    form.Edits[4]->setText(QStringLiteral("x"));
    form.BitBtn4->click();
    QCOMPARE(t_->prompts.Texts(), QStringList{"Błędnie wypełnione pola!"});
    // One bad field refuses the whole save, so the 7 typed into Edits[1] is not written.
    QCOMPARE(t_->image.ReadLongAt(kHalo + 8), 250u);  // the whole save refused
    QVERIFY(!t_->app.databaseModified);

    SimHarness& h = f_->Connect();
    // The window is shown again after connecting, and the send button is enabled after that.
    form.hide();
    form.show();
    QVERIFY(form.BitBtn2->isEnabled());
    form.Edits[2]->setText(QStringLiteral("3"));
    form.BitBtn2->click();
    QCOMPARE(h.Received('L').size(), 1);
    // The frame carries the nine values, 36 bytes from kHalo + 4.
    QCOMPARE(h.Received('L')[0], RegisterFrame(45, 0x8001, 'L', t_->image.ReadBytesAt(kHalo + 4, 36)));
    // Sending also stored the edited amount: "3" becomes 300 at kHalo + 12.
    QCOMPARE(t_->image.ReadLongAt(kHalo + 12), 300u);
}

void TestSettings::goodsUnits() {
    SimHarness& h = f_->Connect();
    // The units are held as three 3-byte slots padded with zero bytes.
    h.sim.WithState([](SimState& s) { s.units = QByteArray("kg\0l\0\0szt", 9); });
    TJednostkiTowarowe form(t_->services);
    TProgramowanieTowarow goods(t_->services);
    form.show();
    // BitBtn6 reads the register's units into the three edits.
    form.BitBtn6->click();
    QCOMPARE(form.Edit1->text(), QStringLiteral("kg"));
    QCOMPARE(form.Edit2->text(), QStringLiteral("l"));
    QCOMPARE(form.Edit3->text(), QStringLiteral("szt"));
    form.Edit2->setText(QStringLiteral("m"));
    form.Edit3->clear();
    form.BitBtn2->click();
    // Waits for the frame, because the send need not be complete when the click returns.
    QTRY_COMPARE(h.Received('q').size(), 1);
    // Each unit is sent as three space-padded characters: "kg ", then "m  ", then spaces for the
    // cleared third unit. QByteArray with size 9 keeps the first 9 bytes of the literal.
    QCOMPARE(h.Received('q')[0], RegisterFrame(18, 0x8001, 'q', QByteArray("kg m        ", 9)));
    bool stored = false;
    // The register stores the sent units as they were sent.
    h.sim.WithState([&](SimState& s) { stored = s.units == QByteArray("kg m      ", 9); });
    QVERIFY(stored);
    // The goods editor's unit list is named after them.
    goods.show();
    // The goods editor lists each unit slot by its number followed by the unit; the empty third
    // slot shows just "3".
    QCOMPARE(goods.ComboBox4->itemText(1), QStringLiteral("1 kg"));
    QCOMPARE(goods.ComboBox4->itemText(2), QStringLiteral("2 m"));
    QCOMPARE(goods.ComboBox4->itemText(3), QStringLiteral("3"));
}

// Builds the main window with every form created and registered under its class name.
void TestSettings::openedFromMainWindow() {
    FormRegistry forms;
    TMenuGlowne main(t_->services, forms);
    CreateForms(t_->services, forms, &main);
    main.FormsCreated();
    struct Item { QTreeWidget* tree; int index; const char* form; };
    // Each item gives a tree, a top-level row index and the class name of the form that row opens.
    const Item items[] = {{main.ProgramowanieBazyTree, 7, "TProgramowanieStawekPTU"},
                          {main.ProgramowanieBazyTree, 9, "TProgramowanieTablicyHalo"},
                          {main.ProgramowanieBazyTree, 10, "TProgramowanieWalutyEwidencyjnej"},
                          {main.TreeView3, 7, "TProgramowanieStawekPTU"},
                          {main.TreeView3, 9, "TProgramowanieZegara"},
                          {main.TreeView3, 13, "TProgramowanieNIP"},
                          {main.TreeView3, 18, "TJednostkiTowarowe"}};
    for (const Item& i : items) {
        // The menu row must be enabled, the form must be registered under its class name, and its
        // minimum size must fit within 1280 by 700.
        QVERIFY2(i.tree->topLevelItem(i.index)->flags() & Qt::ItemIsEnabled, i.form);
        TForm* form = forms.Find(QString::fromLatin1(i.form));
        QVERIFY2(form, i.form);
        QVERIFY2(form->minimumSizeHint().width() <= 1280 && form->minimumSizeHint().height() <= 700, i.form);
    }
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
