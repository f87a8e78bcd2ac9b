// The register search over every port and address, and the receive-buffer view.
#include <QtTest>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "link/wire.h"
#include "common/appstate.h"
#include "link/Podgladbufora.h"
#include "link/Ustawieniatransmisji.h"
#include "link/Wyszukiwaniekasy.h"
#include "link/commands.h"
#include "link/registersfile.h"
#include "support/guifixture.h"
#include "support/serialserver.h"
#include "support/simharness.h"
#include "support/testsupport.h"

namespace {

// Collects a combo box's item texts in display order, so a test can compare the whole list of
// found registers in one QCOMPARE.
QStringList Entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// The addresses of the queries a register's line carried, in order.
QList<int> QueryAddresses(const SimHarness& h) {
    QList<int> out;
    // Byte 1 of each received 'Q' frame is taken as its address; the uint8_t cast keeps values
    // above 127 from coming out negative when read from a char.
    for (const QByteArray& f : h.Received('Q')) out << uint8_t(f[1]);
    return out;
}

// The exact prompt expected when a search ends with no register found; tests compare the whole
// prompt list against it.
const QString kNothingFound = QStringLiteral("Nie wykryto żadnej kasy podłączonej do tego komputera.");

}  // namespace

class TestRegisterSearch : public QObject {
    Q_OBJECT
private slots:
    // Clears the ports-directory override before every test, so the empty directory noPortOpens
    // sets cannot leak into a later test even if that test fails before its own qunsetenv.
    void init() { qunsetenv("TUVO_PORTS_DIR"); }
    void registerAtAddress3OnPort2();
    void portsBeforeAddresses();
    void heldPortIsNeitherCountedNorProbed();
    void nothingFoundRestoresEverything();
    void noPortOpens();
    void cancelStopsTheSearch();
    void bufferView();
    void registersFileOnTheNetwork();
};

void TestRegisterSearch::registerAtAddress3OnPort2() {
    GuiFixture f;
    f.t.clock.timeoutDivisor = 10;  // unanswered probes cost less
    // The harness argument is the port number the search lists, here COM 2.
    SimHarness h(2);
    h.sim.SetAddress(3);
    TWyszukiwanieKasyRS w(f.t.services, nullptr);
    w.show();
    // The connect button stays off until a search has found something to connect to.
    QVERIFY(!w.Button2->isEnabled());
    w.Button1->click();
    QCOMPARE(f.t.prompts.Texts(), QStringList{});
    // Each register found by its port, address and unique number.
    QCOMPARE(Entries(w.ComboBox1), QStringList{"COM 2, adres 3, nr unikatowy ZTV000123456"});
    QCOMPARE(w.addresses, QList<int>{3});
    QCOMPARE(w.ProgressBar1->maximum(), 9);
    QCOMPARE(w.ProgressBar1->value(), 9);
    QVERIFY(!w.Panel1->isVisible());
    QCOMPARE(QueryAddresses(h), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(h.Received('Q').first(), RegisterFrame(10, 0, 'Q', Hex("00")));  // frame number 0
    // Nothing was connected before, and the search leaves it so.
    QVERIFY(!f.t.link.IsOpen());
    QCOMPARE(f.t.app.workMode, int(ModeOffline));
    QCOMPARE(int(f.t.link.Address()), 1);

    // Connecting takes the chosen entry's port and address into the link and switches the work
    // mode from offline to online.
    QVERIFY(w.Button2->isEnabled());
    w.Button2->click();
    QVERIFY(f.t.link.IsOpen());
    QCOMPARE(f.t.link.Settings().port, 2);
    QCOMPARE(int(f.t.link.Address()), 3);
    QCOMPARE(f.t.app.workMode, int(ModeOnline));
    QVERIFY(!w.isVisible());
    // The connection is a working one: the register at address 3 answers.
    h.sim.ClearLog();
    QVERIFY(SendOver(f.t.link, QueryFrame(f.t.link.Address(), 0x8001)));
    const QByteArray answer = LinkWire::Read(f.t.link, 10);
    QCOMPARE(answer.size(), 10);
    QCOMPARE(answer.at(6), 'A');
    // The transmission settings show the address the link uses, so "Zastosuj"
    // there keeps the connection working.
    TUstawieniaTrans settings(f.t.services);
    settings.show();
    QCOMPARE(settings.ComboBox6->currentText(), QStringLiteral("3"));
    QCOMPARE(settings.ComboBox1->currentText(), QStringLiteral("COM 2"));
    settings.Button2->click();
    QCOMPARE(int(f.t.link.Address()), 3);
    QVERIFY(f.t.link.IsOpen());
    f.t.prompts.Clear();
    // A record transaction accepted with no prompt shows the settings dialog did not put the
    // address back to 1.
    QVERIFY(TransactRecord(f.t.link, f.t.image, RegisterTable::Cashiers, kSingleFrame, 1, 0).Accepted());
    QVERIFY(f.t.prompts.Texts().isEmpty());
}

void TestRegisterSearch::portsBeforeAddresses() {
    GuiFixture f;
    f.t.clock.timeoutDivisor = 10;
    SimHarness first(4);
    // A second register on port 1, sharing the first harness, with its own unique number so the
    // two entries can be told apart.
    SimHarness second(first, 1);
    second.sim.WithState([](SimState& s) { s.uniqueNumber = "ZTV000999999"; });
    // Starting from ModeNone, connecting leads to ModeRegisterOnly rather than the ModeOnline the
    // offline start gave in the first test.
    f.t.app.workMode = ModeNone;
    TWyszukiwanieKasyRS w(f.t.services, nullptr);
    w.show();
    w.Button1->click();
    // Entries come out by port, COM 1 before COM 4, though port 4 was set up first; two ports make
    // the maximum 2 × 9 = 18.
    QCOMPARE(Entries(w.ComboBox1), (QStringList{"COM 1, adres 1, nr unikatowy ZTV000999999",
                                                "COM 4, adres 1, nr unikatowy ZTV000123456"}));
    QCOMPARE(w.addresses, (QList<int>{1, 1}));
    QCOMPARE(w.ProgressBar1->maximum(), 18);
    // The second entry is chosen so the link opens port 4, showing connection follows the selected
    // entry, not the first one.
    w.ComboBox1->setCurrentIndex(1);
    w.Button2->click();
    QCOMPARE(f.t.link.Settings().port, 4);
    QCOMPARE(f.t.app.workMode, int(ModeRegisterOnly));
}

void TestRegisterSearch::heldPortIsNeitherCountedNorProbed() {
    GuiFixture f;
    f.t.clock.timeoutDivisor = 10;
    SimHarness held(1);
    SimHarness free(held, 2);
    PortOnSim other;  // another program has COM 1
    QVERIFY(other.Open(1));
    TWyszukiwanieKasyRS w(f.t.services, nullptr);
    w.show();
    w.Button1->click();
    QCOMPARE(Entries(w.ComboBox1), QStringList{"COM 2, adres 1, nr unikatowy ZTV000123456"});
    // Only the free port counts toward the progress maximum (9, not 18), and the held register
    // receives no frame; the other program's port stays open.
    QCOMPARE(w.ProgressBar1->maximum(), 9);
    QVERIFY(held.Received().isEmpty());
    QVERIFY(other.link.IsOpen());
}

void TestRegisterSearch::nothingFoundRestoresEverything() {
    GuiFixture f;
    f.t.clock.timeoutDivisor = 10;
    // A connection already open at 9600 baud and address 2, whose register is paused, so every
    // probe goes unanswered.
    Choose(f.t.link, [&](PortSettings& s) { s.baud = 9600; });
    SimHarness& h = f.Connect();
    f.t.link.SetAddress(2);
    h.Pause();  // the register is there but says nothing
    const PortSettings before = f.t.link.Settings();
    TWyszukiwanieKasyRS w(f.t.services, nullptr);
    w.show();
    w.Button1->click();
    QCOMPARE(f.t.prompts.Texts(), QStringList{kNothingFound});
    QCOMPARE(w.ComboBox1->count(), 0);
    QVERIFY(!w.Button2->isEnabled());
    // After the failed search, the previous connection is open again with the same port, baud and
    // address, and the work mode is still online.
    QVERIFY(f.t.link.IsOpen());
    QCOMPARE(f.t.link.Settings().port, before.port);
    QCOMPARE(f.t.link.Settings().baud, before.baud);
    QCOMPARE(int(f.t.link.Address()), 2);
    QCOMPARE(f.t.app.workMode, int(ModeOnline));
    h.Resume();
}

void TestRegisterSearch::noPortOpens() {
    QTemporaryDir empty;
    // An empty ports directory leaves no port to try, so the progress maximum is 0 and the prompt
    // comes at once.
    qputenv("TUVO_PORTS_DIR", QFile::encodeName(empty.path()));
    GuiFixture f;
    f.t.app.workMode = ModeNone;
    Choose(f.t.link, [&](PortSettings& s) { s.port = 3; });
    TWyszukiwanieKasyRS w(f.t.services, nullptr);
    w.show();
    w.Button1->click();
    QCOMPARE(w.ProgressBar1->maximum(), 0);
    QCOMPARE(f.t.prompts.Texts(), QStringList{kNothingFound});
    QCOMPARE(f.t.app.workMode, int(ModeNone));  // no database appeared
    // The port setting chosen before the search is left as it was.
    QCOMPARE(f.t.link.Settings().port, 3);
    qunsetenv("TUVO_PORTS_DIR");
}

void TestRegisterSearch::cancelStopsTheSearch() {
    GuiFixture f;
    f.t.clock.timeoutDivisor = 10;
    SimHarness first(1);
    SimHarness second(first, 4);
    TWyszukiwanieKasyRS w(f.t.services, nullptr);
    w.show();
    // The progress value first reaches 1 after the first probe; at that point the cancel button
    // must be showing and enabled and the search button off, and cancel is clicked from inside the
    // search.
    connect(w.ProgressBar1, &QProgressBar::valueChanged, &w, [&](int v) {
        if (v != 1) return;
        QVERIFY(w.Button5->isVisible() && w.Button5->isEnabled() && !w.Button1->isEnabled());
        w.Button5->click();
    });
    w.Button1->click();
    // The probe in hand finishes; nothing after it.
    QCOMPARE(Entries(w.ComboBox1), QStringList{"COM 1, adres 1, nr unikatowy ZTV000123456"});
    // The register on port 4 never received a frame, and cancelling raises no prompt.
    QVERIFY(second.Received().isEmpty());
    QCOMPARE(f.t.prompts.Texts(), QStringList{});
    QVERIFY(w.Button1->isEnabled());
}

void TestRegisterSearch::bufferView() {
    GuiFixture f;
    SimHarness& h = f.Connect();
    Q_UNUSED(h);
    QVERIFY(SendOver(f.t.link, QueryFrame(1, 0x8001)));
    QCOMPARE(LinkWire::Read(f.t.link, 10).size(), 10);  // 02 01 0A 00 ...: shown up to the first zero
    TPokazBuforOdb w(f.t.services);
    w.show();
    // Hex bytes, each followed by a space.
    QCOMPARE(w.RichEdit1->toPlainText(), QStringLiteral("02 01 0A "));
    w.Decimal->setChecked(true);
    QCOMPARE(w.RichEdit1->toPlainText(), QStringLiteral("2 1 10 "));
    // Waiting at the port: the answer to a query nobody read yet.
    QVERIFY(SendOver(f.t.link, QueryFrame(1, 0x8001)));
    // QTRY_VERIFY polls until at least three bytes of the unread answer are waiting at the port.
    QTRY_VERIFY(f.t.link.BytesWaiting() >= 3);
    w.Hex->setChecked(true);
    // Button2 shows the bytes waiting at the port; Button1 shows the program's own receive buffer.
    w.Button2->click();
    QCOMPARE(w.RichEdit1->toPlainText(), QStringLiteral("02 01 0A "));
    // The program's buffer still holds the answer it read, shown as characters.
    w.Char->setChecked(true);
    w.Button1->click();
    // In character mode 0x0A comes out as a newline.
    QCOMPARE(w.RichEdit1->toPlainText(), QStringLiteral("\x02 \x01 \n "));
}

QTEST_MAIN(TestRegisterSearch)
#include "test_registersearch.moc"

// A register of kasy.ini behind a serial-device server: asked at the address
// the file gives, listed by its network address, and connected to.
void TestRegisterSearch::registersFileOnTheNetwork() {
    GuiFixture f;
    f.t.clock.timeoutDivisor = 10;
    SimHarness h(2);
    h.sim.SetAddress(3);
    // The COM2 entry in the ports directory is a symlink; the server serves its target, and
    // removing the entry hides the register from the port scan.
    const QString com2 = h.PortsDir() + QStringLiteral("/COM2");
    SerialServer server(QFileInfo(com2).symLinkTarget());
    QVERIFY2(server.Running(), qPrintable(server.Error()));
    QVERIFY(QFile::remove(com2));  // reached over the network only
    f.t.app.startDirectory = f.t.work.path();
    QVERIFY(WriteFileBytes(RegistersFilePath(f.t.app.startDirectory),
                           QStringLiteral("[Hala]\nPort=%1\nAdres=3\n").arg(server.RawUrl()).toUtf8()));
    TWyszukiwanieKasyRS w(f.t.services, nullptr);
    w.show();
    w.Button1->click();
    QCOMPARE(f.t.prompts.Texts(), QStringList{});
    QCOMPARE(Entries(w.ComboBox1), QStringList{server.RawUrl() + QStringLiteral(", adres 3, nr unikatowy ZTV000123456")});
    // Only the file's address 3 is queried, not 1 to 9, and the progress bar still ends full.
    QCOMPARE(QueryAddresses(h), QList<int>{3});
    QCOMPARE(w.ProgressBar1->value(), w.ProgressBar1->maximum());
    w.Button2->click();
    QVERIFY(f.t.link.IsOpen());
    QCOMPARE(f.t.link.PortLabel(), server.RawUrl());
    QCOMPARE(int(f.t.link.Address()), 3);
}
