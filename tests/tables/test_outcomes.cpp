// Every window that writes to the register says once how the write ended: the
// register's error text when it refused, "Brak komunikacji" when it was
// silent, and on acceptance a line in the window's status, not a box.
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>

#include "common/recordsmodel.h"
#include "goods/Listatowarowtandem.h"
#include "keys/Edycjaklawiszyszybkich.h"
#include "keys/Klawiszefunkcyjne.h"
#include "keys/Klawiszeszybkiesprzedazy.h"
#include "link/registererrors.h"
#include "receipt/Edycjatekstuparagonu.h"
#include "reports/Dodatkoweustawienia.h"
#include "simstate.h"
#include "support/guifixture.h"
#include "tables/Jednostkitowarowe.h"
#include "tables/Programowanieformplatnosci.h"
#include "tables/Programowaniekasjerow.h"
#include "tables/Programowanienip.h"
#include "tables/Programowanieopakowan.h"
#include "tables/Programowanierabatow.h"
#include "tables/Programowanietablicyhalo.h"
#include "tables/Programowaniewalutobcych.h"
#include "tables/Programowaniewalutyewidencyjnej.h"
#include "tables/Programowaniezegara.h"

namespace {

// Types into a line edit of the form, which the fixture finds by its object name.
void Set(QWidget* form, const char* name, const QString& text) {
    GuiFixture::Control<QLineEdit>(form, name)->setText(text);
}
// Clicks a push button of the form, found by object name in the same way.
void Click(QWidget* form, const char* name) { GuiFixture::Control<QPushButton>(form, name)->click(); }

// A table editor: the record typed, added, chosen in the grid and sent.
void SendRecord(TTableEditor* f, const std::function<void()>& fill, int number) {
    // The fill step must leave a complete record in the edits, because BitBtn4 then adds that
    // record to the grid.
    fill();
    f->BitBtn4->click();
    // Selects the grid row whose NumberRole equals the given number, so the send carries the
    // record just added. If no row matches, this loop selects nothing.
    for (int r = 0; r < f->StringGrid1->model()->rowCount(); ++r)
        if (f->StringGrid1->model()->index(r, 0).data(RecordsModel::NumberRole) == number) f->StringGrid1->selectRow(r);
    f->SendButton->click();
}

// One window that writes to the register, with what a test row needs to drive it and to judge the
// outcome.
struct Sender {
    const char* name;
    // The command byte of the write's frame. The test waits for a frame with this byte and builds
    // the fault spec from it.
    char command;
    // The exact status text expected on acceptance. It is empty for the clock, whose status names
    // the time it set, so there the test only requires a non-empty status.
    QString accepted;
    // Creates the window. The test takes ownership of what it returns.
    std::function<TForm*(Services&)> make;
    // Fills the window as needed and starts the write.
    std::function<void(TForm*)> send;
};

// The list is built anew on each call. Both the data function and the test index it by position,
// so the order of the entries is what ties a row to its window.
QList<Sender> Senders() {
    return {
        {"packaging", 'Z', QStringLiteral("Opakowanie zapisano w kasie."),
         [](Services& s) { return new TProgramowanieOpakowan(s, nullptr); },
         [](TForm* f) {
             // The cast relies on the matching factory having made a table editor.
             auto* e = static_cast<TTableEditor*>(f);
             // The 2 must equal the added record's NumberRole in the grid; otherwise SendRecord
             // selects no row.
             SendRecord(e, [&] { e->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1); Set(e, "Edit1", "Butelka"); Set(e, "Edit2", "0.50"); }, 2);
         }},
        {"discount", 'R', QStringLiteral("Rabat zapisano w kasie."), [](Services& s) { return new TProgramowanieRabatow(s); },
         [](TForm* f) {
             auto* e = static_cast<TTableEditor*>(f);
             // The rate is typed with a decimal comma, as a user would type it.
             SendRecord(e, [&] { Set(e, "Edit1", "4"); Set(e, "Edit2", "Stały klient"); Set(e, "Edit3", "12,5"); }, 4);
         }},
        {"payment form", 'F', QStringLiteral("Formę płatności zapisano w kasie."),
         [](Services& s) { return new TProgramowanieFormPlatnosci(s); },
         [](TForm* f) {
             auto* e = static_cast<TTableEditor*>(f);
             SendRecord(e, [&] { Set(e, "Edit1", "2"); Set(e, "Edit2", "Czek"); }, 2);
         }},
        {"currency", 'W', QStringLiteral("Walutę zapisano w kasie."), [](Services& s) { return new TProgramowanieWalutObcych(s); },
         [](TForm* f) {
             auto* e = static_cast<TTableEditor*>(f);
             SendRecord(e, [&] { Set(e, "Edit1", "1"); Set(e, "Edit2", "Euro"); Set(e, "Edit3", "4.3"); Set(e, "Edit4", "EU"); }, 1);
         }},
        {"cashier", 'K', QStringLiteral("Rekord zapisano w kasie."), [](Services& s) { return new TProgramowanieKasjerow(s); },
         [](TForm* f) {
             auto* e = static_cast<TTableEditor*>(f);
             SendRecord(e, [&] { Set(e, "Edit1", "3"); Set(e, "Edit2", "Anna"); Set(e, "MaskEdit1", "1234"); }, 3);
         }},
        {"HALO", 'L', QStringLiteral("Tablicę HALO zapisano w kasie."),
         [](Services& s) { return new TProgramowanieTablicyHalo(s); }, [](TForm* f) { Click(f, "BitBtn2"); }},
        {"header", 'N', QStringLiteral("Nagłówek zapisano w kasie."),
         [](Services& s) { return CreateReceiptTextEditors(s, nullptr).value(0); }, [](TForm* f) { Click(f, "BitBtn2"); }},
        {"footer", 'D', QStringLiteral("Stopkę zapisano w kasie."),
         [](Services& s) {
             // The receipt text editors come as a list: index 0 is the header and index 1 is the
             // footer.
             const auto editors = CreateReceiptTextEditors(s, nullptr);
             // The header is deleted here because only the returned footer goes into the test's
             // unique_ptr.
             delete editors.value(0);
             return editors.value(1);
         },
         [](TForm* f) { Click(f, "BitBtn2"); }},
        {"goods units", 'q', QStringLiteral("Jednostki towarowe zapisano w kasie."),
         [](Services& s) { return new TJednostkiTowarowe(s); }, [](TForm* f) { Click(f, "BitBtn2"); }},
        {"quick key", 'S', QStringLiteral("Klawisz 1 kasjera 1 zapisano w kasie."),
         [](Services& s) { return new TProgramowanieKlawiszySzybkich(s, nullptr); }, [](TForm* f) { Click(f, "BitBtn2"); }},
        {"function key", 'O', QStringLiteral("Klawisz F1 zapisano w kasie."),
         [](Services& s) { return new TProgramowanieKlawiszyFunkcyjnych(s); },
         [](TForm* f) { static_cast<TProgramowanieKlawiszyFunkcyjnych*>(f)->SendButtons[0]->click(); }},
        {"sales-function key", 'X', QStringLiteral("Klawisz 1 zapisano w kasie."),
         [](Services& s) { return new TKlawiszeSzybkieSprzedazy(s); },
         [](TForm* f) { static_cast<TKlawiszeSzybkieSprzedazy*>(f)->SendButtons[0]->click(); }},
        {"clock", 'C', QString(), [](Services& s) { return new TProgramowanieZegara(s); },
         [](TForm* f) { Click(f, "BitBtn2"); }},
        {"training NIP", 'I', QStringLiteral("NIP zapisano w kasie."), [](Services& s) { return new TProgramowanieNIP(s); },
         [](TForm* f) {
             // Ten digits, so the question about padding a short NIP with zeros is not asked and
             // the send goes straight through.
             Set(f, "Edit2", "1234567890");
             Click(f, "BitBtn5");
         }},
        {"record currency", 'E', QStringLiteral("Zmianę waluty ewidencyjnej zapisano w kasie."),
         [](Services& s) { return new TProgramowanieWalutyEwidencyjnej(s); },
         [](TForm* f) {
             // A rate with a dot and a two-letter symbol, then Button1 makes the change.
             Set(f, "Edit1", "4.3");
             Set(f, "Edit2", "EU");
             Click(f, "Button1");
         }},
        {"additional settings", 0x03, QStringLiteral("Ustawienia zapisano w kasie."),
         [](Services& s) { return new TDodatkoweUstawienia(s); },
         [](TForm* f) {
             // The five edits are filled in order from this list.
             const QStringList numbers{"30", "100", "123456", "50", "60"};
             for (int i = 0; i < 5; ++i) static_cast<TDodatkoweUstawienia*>(f)->Edits[i]->setText(numbers[i]);
             Click(f, "Button1");
         }},
    };
}

// Keeps only prompts of kind "message", so confirmation questions answered on the way are not
// counted as outcome boxes.
QStringList Messages(const ScriptedPrompts& p) {
    QStringList out;
    for (const auto& shown : p.shown)
        if (shown.kind == QLatin1String("message")) out << shown.text;
    return out;
}

}  // namespace

class TestOutcomes : public QObject {
    Q_OBJECT
private slots:
    void oneOutcome_data();
    void oneOutcome();
};

// One row per window and answer: accepted with no fault, the register refusing with error 19, and
// no reply. A row is named, for example, "clock, noreply" and carries the window's index into
// Senders().
void TestOutcomes::oneOutcome_data() {
    QTest::addColumn<int>("sender");
    QTest::addColumn<QString>("answer");
    const QList<Sender> all = Senders();
    for (int i = 0; i < all.size(); ++i)
        for (const char* answer : {"accepted", "error:19", "noreply"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(all[i].name), QLatin1String(answer))))
                << i << QString::fromLatin1(answer);
}

void TestOutcomes::oneOutcome() {
    QFETCH(int, sender);
    QFETCH(QString, answer);
    // The list is rebuilt here, and the index from the data row picks the same window.
    const Sender s = Senders()[sender];
    GuiFixture f;
    SimHarness& h = f.Connect();
    // The last daily report is moved far back so that the clock window's current date is not
    // refused for lying before it.
    h.sim.WithState([](SimState& st) { st.lastDailyReport = QDateTime(QDate(2000, 1, 1), QTime(0, 0)); });
    // The window is owned here and deleted when the row ends.
    std::unique_ptr<TForm> form(s.make(f.t.services));
    form->show();
    // The divisor is raised before sending so the no-reply rows end sooner.
    f.t.clock.timeoutDivisor = 50;
    // The fault targets the first frame carrying the window's command, written as two hex digits.
    // For example, 'Z' (0x5a) with error:19 gives "0x5a:1:error:19", and the 0x03 command with no
    // reply gives "0x03:1:noreply".
    if (answer != QLatin1String("accepted"))
        h.AddFault(QStringLiteral("0x%1:1:%2").arg(uint8_t(s.command), 2, 16, QLatin1Char('0')).arg(answer));
    s.send(form.get());
    // Polls until the simulated register has received the command, because the write need not be
    // finished when the click returns.
    QTRY_VERIFY(!h.Received(uint8_t(s.command)).isEmpty());
    // Every window under test must have a label named LabelStatus.
    auto* status = form->findChild<QLabel*>(QStringLiteral("LabelStatus"));
    QVERIFY(status);
    if (answer == QLatin1String("accepted")) {
        // On acceptance no message box is shown; only the status line reports it.
        QCOMPARE(Messages(f.t.prompts), QStringList{});
        if (s.accepted.isEmpty()) QVERIFY(!status->text().isEmpty());
        else QCOMPARE(status->text(), s.accepted);
    } else {
        // Silence after the clock leaves it unknown whether the register set it.
        const QString silence = s.command == 'C' ? QStringLiteral("Brak komunikacji\nNie wiadomo, czy kasa wykonała "
                                                                  "polecenie - sprawdź datę i godzinę na wyświetlaczu "
                                                                  "kasy, zanim je powtórzysz.")
                                                 : SilenceText();
        // Exactly one message is shown: the silence text for no reply (the clock has its own
        // longer text), or the refusal text for error 19.
        QCOMPARE(Messages(f.t.prompts),
                 QStringList{answer == QLatin1String("noreply") ? silence : RefusalText(19)});
        // A failed write leaves the status line empty.
        QCOMPARE(status->text(), QString());
    }
}

QTEST_MAIN(TestOutcomes)
#include "test_outcomes.moc"
