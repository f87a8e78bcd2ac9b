// The wait dialog and the transmission settings form, driven through their controls.
#include <QtTest>
#include <QLineEdit>
#include <QLabel>
#include "link/portpath.h"
#include "link/Kasy.h"
#include "link/transferlog.h"
#include "support/serialserver.h"
#include <QTableView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>

#include "link/Czekajrs.h"
#include "link/Ustawieniatransmisji.h"
#include "link/commands.h"
#include "support/guifixture.h"
#include "support/simharness.h"
#include "support/testsupport.h"

class TestLinkWindows : public QObject {
    Q_OBJECT
private slots:
    void waitDialogClosesWhenLineClears();
    void waitDialogEscapeAsks();
    void waitDialogButtonGivesUp();
    void settingsShowCurrent();
    void usbAdapterKeepsItsComNumber();
    void applyOpensPort();
    void applyFailureRestoresPreviousPort();
    void applyNoPort();
    void scanAvailablePorts();
    void defaultsButtonAndEscape();
    void registersByName();
};

void TestLinkWindows::waitDialogClosesWhenLineClears() {
    GuiFixture f;
    TestServices& t = f.t;
    f.Connect();
    TCzekajNaRS dialog(t.services);
    // The elapsed time is checked below: even with a free line the dialog stays up at least 150 ms
    // before it accepts.
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));  // a pseudo-terminal is never held
    QVERIFY(timer.elapsed() >= 150);
    // Once the dialog has accepted, the progress bar stands at 2 and Timer1 no longer runs.
    QCOMPARE(dialog.ProgressBar1->value(), 2);
    QVERIFY(!dialog.Timer1->isActive());
}

void TestLinkWindows::waitDialogEscapeAsks() {
    TestServices t;  // no port: the line test keeps failing, the dialog keeps waiting
    TCzekajNaRS dialog(t.services);
    // Answers are used in order. The first Escape gets No, which must keep the dialog open and
    // restart its timer. The second gets Yes, which rejects it.
    t.prompts.answers = {PromptAnswer::No, PromptAnswer::Yes};
    int escapes = 0;
    // press is held in a std::function captured by reference so that it can schedule itself again
    // every 250 ms while the dialog stays visible. Its visibility check at the start stops it once
    // exec has returned.
    std::function<void()> press = [&] {
        if (!dialog.isVisible()) return;
        ++escapes;
        QTest::keyClick(dialog.Button1, Qt::Key_Escape);
        if (dialog.isVisible()) {
            QVERIFY(dialog.Timer1->isActive());  // running again after "Nie"
            QTimer::singleShot(250, press);
        }
    };
    QTimer::singleShot(250, press);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // Two presses prove that the No answer kept the dialog waiting, and both presses showed the
    // same warning question.
    QCOMPARE(escapes, 2);
    QCOMPARE(t.prompts.Texts(), (QStringList{QStringLiteral("Czy przerwać oczekiwanie?"),
                                             QStringLiteral("Czy przerwać oczekiwanie?")}));
    QCOMPARE(t.prompts.shown[0].icon, PromptIcon::Warning);
    // A positive progress value shows that the timer ticked while the dialog was waiting.
    QVERIFY(dialog.ProgressBar1->value() > 0);
}

void TestLinkWindows::waitDialogButtonGivesUp() {
    TestServices t;
    TCzekajNaRS dialog(t.services);
    QCOMPARE(dialog.Button1->text(), QStringLiteral("&Przerwij"));
    // The click is queued so that it runs inside exec's event loop. The button alone rejects the
    // dialog, with no question asked.
    QTimer::singleShot(50, dialog.Button1, &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(t.prompts.shown.isEmpty());
}

void TestLinkWindows::settingsShowCurrent() {
    TestServices t;
    // The port list is filled in the constructor: Brak followed by COM 1 to COM 99, 100 entries in
    // all.
    TUstawieniaTrans form(t.services);
    QCOMPARE(form.windowTitle(), QStringLiteral("Parametry transmisji"));
    QCOMPARE(form.ComboBox1->count(), 100);
    QCOMPARE(form.ComboBox1->itemText(0), QStringLiteral("Brak"));
    QCOMPARE(form.ComboBox1->itemText(99), QStringLiteral("COM 99"));
    // With no port chosen, the group of line parameters is disabled and the baud list shows the
    // default 115200.
    form.show();
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Brak"));
    QVERIFY(!form.GroupBox1->isEnabled());
    QCOMPARE(form.ComboBox2->currentText(), QStringLiteral("115200"));
    // Closing and showing the form again makes it read the link's settings anew. Each Choose below
    // changes one field of those settings.
    form.close();
    Choose(t.link, [&](PortSettings& s) { s.port = 7; });
    Choose(t.link, [&](PortSettings& s) { s.baud = 2000; });  // not in the list
    Choose(t.link, [&](PortSettings& s) { s.parity = 2; });
    Choose(t.link, [&](PortSettings& s) { s.rtsCts = 1; });
    form.show();
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("COM 7"));
    QVERIFY(form.GroupBox1->isEnabled());
    // A baud rate that is not in the list leaves no entry selected, so the index is -1.
    QCOMPARE(form.ComboBox2->currentIndex(), -1);
    // Parity 2 shows as Parzyste, and rtsCts 1 ticks CheckBox2.
    QCOMPARE(form.ComboBox4->currentText(), QStringLiteral("Parzyste"));
    QVERIFY(form.CheckBox2->isChecked());
    // The index is set from code and then ComboBox1Change is called. After that call, choosing
    // Brak disables the group again.
    form.ComboBox1->setCurrentIndex(0);
    form.ComboBox1Change();
    QVERIFY(!form.GroupBox1->isEnabled());
}

// A USB adapter linked to COM 7 by its by-id name: the port shows the device
// behind it, and keeps it when the adapter comes back as another ttyUSB.
void TestLinkWindows::usbAdapterKeepsItsComNumber() {
    // Both folders live in a temporary directory, and the environment points the ports folder and
    // the by-id folder at them. The old values are kept so they can be put back at the end.
    QTemporaryDir dir;
    const QString ports = dir.filePath(QStringLiteral("porty")), byId = dir.filePath(QStringLiteral("by-id"));
    QDir().mkpath(ports);
    QDir().mkpath(byId);
    const QByteArray oldPorts = qgetenv("TUVO_PORTS_DIR"), oldById = qgetenv("TUVO_SERIAL_BY_ID_DIR");
    qputenv("TUVO_PORTS_DIR", ports.toUtf8());
    qputenv("TUVO_SERIAL_BY_ID_DIR", byId.toUtf8());
    const QString name = QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    // Empty files named ttyUSB3 and ttyUSB4 are created for the by-id link to point at.
    for (const char* tty : {"ttyUSB3", "ttyUSB4"}) WriteFileBytes(dir.filePath(QLatin1String(tty)), {});
    TestServices t;
    TUstawieniaTrans form(t.services);
    form.show();
    QVERIFY(!form.ButtonPrzypisz->isEnabled());  // no adapter plugged in, no address typed
    QVERIFY(form.ComboBoxById->currentText().isEmpty());
    // With no adapter found, the by-id box is empty and its placeholder says there are none.
    QVERIFY(form.ComboBoxById->lineEdit()->placeholderText().startsWith(QStringLiteral("brak adapterów USB")));
    // A register behind a serial-device server: its address, typed in.
    form.ComboBox1->setCurrentIndex(9);
    QTest::keyClicks(form.ComboBoxById, QStringLiteral("tcp://kasa-rynek"));
    form.ButtonPrzypisz->click();
    QCOMPARE(t.prompts.Texts().value(0), QStringLiteral("Adres sieciowy kasy to tcp://HOST:PORT albo rfc2217://HOST:PORT, "
                                                        "np. tcp://kasa-rynek.sklep.lan:4001."));
    QTest::keyClicks(form.ComboBoxById, QStringLiteral(":4001"));
    // Yes answers the confirmation. After it, COM 9 resolves to the typed address and the device
    // label shows that address.
    t.prompts.answers = {PromptAnswer::Yes};
    form.ButtonPrzypisz->click();
    QCOMPARE(t.prompts.Texts().value(1), QStringLiteral("Przypisać kasę w sieci tcp://kasa-rynek:4001 do portu COM 9? "
                                                        "Program będzie łączył się z nią przez serwer portów pod tym adresem."));
    QCOMPARE(PortDeviceText(9), QStringLiteral("tcp://kasa-rynek:4001"));
    QCOMPARE(form.LabelUrzadzenie->text(), QStringLiteral("tcp://kasa-rynek:4001"));
    // The prompts are cleared so that the adapter questions below are counted from zero.
    t.prompts.Clear();
    // The by-id name now links to ttyUSB3. Closing and showing the form again rescans the by-id
    // folder.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("ttyUSB3")), byId + QLatin1Char('/') + name));
    form.close();
    form.show();
    form.ComboBox1->setCurrentIndex(7);
    // COM 7 has nothing linked yet, so its label reads brak urządzenia. The by-id box offers the
    // adapter as its name followed by the canonical device path in brackets.
    QCOMPARE(form.LabelUrzadzenie->text(), QStringLiteral("brak urządzenia"));
    const QString usb3 = QFileInfo(dir.filePath(QStringLiteral("ttyUSB3"))).canonicalFilePath();
    QCOMPARE(form.ComboBoxById->currentText(), name + QStringLiteral(" (") + usb3 + QLatin1Char(')'));
    // The first click is answered No and must leave COM7 unlinked. The second click, answered Yes,
    // creates the link. Both clicks ask the same question, which is checked on the first.
    t.prompts.answers = {PromptAnswer::No, PromptAnswer::Yes};
    form.ButtonPrzypisz->click();  // asked, and not linked
    QVERIFY(!QFileInfo(ports + QStringLiteral("/COM7")).isSymLink());
    form.ButtonPrzypisz->click();
    QCOMPARE(t.prompts.Texts().value(0), QStringLiteral("Przypisać adapter ") + form.ComboBoxById->currentText() +
                                             QStringLiteral(" do portu COM 7? Kasa zachowa ten numer portu także po "
                                                            "przełożeniu adaptera do innego gniazda USB."));
    // COM7 links to the by-id name, not to ttyUSB3 itself. The label shows the device first with
    // the by-id name in brackets, and the port entry's tooltip repeats the label.
    QCOMPARE(QFileInfo(ports + QStringLiteral("/COM7")).symLinkTarget(), byId + QLatin1Char('/') + name);
    QCOMPARE(form.LabelUrzadzenie->text(), usb3 + QStringLiteral(" (") + name + QLatin1Char(')'));
    QCOMPARE(form.ComboBox1->itemData(7, Qt::ToolTipRole).toString(), form.LabelUrzadzenie->text());
    GuiFixture::KeepShot(&form, QStringLiteral("port-assigned"));
    // Moved to another socket: udev points the by-id name at ttyUSB4, COM 7 follows.
    QFile::remove(byId + QLatin1Char('/') + name);
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("ttyUSB4")), byId + QLatin1Char('/') + name));
    // ComPortPath still gives the COM7 link, and PortDeviceText follows it through the by-id name
    // to ttyUSB4.
    QVERIFY(ComPortPath(7).endsWith(QStringLiteral("/COM7")));
    QCOMPARE(PortDeviceText(7), QFileInfo(dir.filePath(QStringLiteral("ttyUSB4"))).canonicalFilePath() +
                                    QStringLiteral(" (") + name + QLatin1Char(')'));
    // The environment is put back. A variable that was not set before is removed rather than left
    // empty.
    qputenv("TUVO_PORTS_DIR", oldPorts);
    qputenv("TUVO_SERIAL_BY_ID_DIR", oldById);
    if (oldById.isEmpty()) qunsetenv("TUVO_SERIAL_BY_ID_DIR");
    if (oldPorts.isEmpty()) qunsetenv("TUVO_PORTS_DIR");
}

void TestLinkWindows::applyOpensPort() {
    // The simulator serves COM 3, so applying that port opens it.
    SimHarness h(3);
    TestServices t;
    TUstawieniaTrans form(t.services);
    form.show();
    form.ComboBox1->setCurrentIndex(3);
    form.ComboBox2->setCurrentText(QStringLiteral("9600"));
    // The address entry at index 4 gives address 5 on the link.
    form.ComboBox6->setCurrentIndex(4);
    // Button2 applies the choices and closes the form. The link ends open on COM 3 at 9600, the
    // application is online, and nothing is asked.
    form.Button2->click();
    QVERIFY(!form.isVisible());
    QVERIFY(t.link.IsOpen());
    QCOMPARE(t.link.Settings().port, 3);
    QCOMPARE(t.link.Settings().baud, 9600u);
    QCOMPARE(int(t.link.Address()), 5);
    QCOMPARE(t.app.workMode, int(ModeOnline));
    QVERIFY(t.prompts.shown.isEmpty());
}

void TestLinkWindows::applyFailureRestoresPreviousPort() {
    // Simulators serve COM 1 and COM 2. A second RegisterLink opens COM 2 first, so the form's
    // attempt finds it busy.
    SimHarness h(1);
    SimHarness other(h, 2);
    TestServices t;
    ScriptedPrompts quiet;
    VirtualClock clock;
    RegisterLink holder(quiet, clock);  // another program holds COM 2
    Choose(holder, [&](PortSettings& s) { s.port = 2; });
    QCOMPARE(holder.OpenRegisterPort(false), 0);
    Choose(t.link, [&](PortSettings& s) { s.port = 1; });
    // The link under test starts open on COM 1, and the application is told so, which puts it
    // online.
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    t.app.PortOpened();
    TUstawieniaTrans form(t.services);
    form.show();
    form.ComboBox1->setCurrentIndex(2);
    form.ComboBox2->setCurrentText(QStringLiteral("57600"));
    // Applying COM 2 at 57600 fails with the busy message. The form stays open, the link goes back
    // to COM 1 at 115200 and stays open, and the form's boxes show those restored values.
    form.Button2->click();
    QCOMPARE(t.prompts.Texts(), QStringList{QStringLiteral("Nie mogę otworzyć portu COM2: port jest zajęty przez inny program.")});
    QVERIFY(form.isVisible());
    QCOMPARE(t.link.Settings().port, 1);
    QCOMPARE(t.link.Settings().baud, 115200u);
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("COM 1"));
    QCOMPARE(form.ComboBox2->currentText(), QStringLiteral("115200"));
    QVERIFY(t.link.IsOpen());
    QCOMPARE(t.app.workMode, int(ModeOnline));
    form.close();
}

void TestLinkWindows::applyNoPort() {
    // GuiFixture connects the link first, so choosing Brak has an open port to close.
    GuiFixture f;
    TestServices& t = f.t;
    f.Connect();
    TUstawieniaTrans form(t.services);
    form.show();
    form.ComboBox1->setCurrentIndex(0);
    // Applying with no port closes the link, stores kNoPort and takes the application offline.
    form.Button2->click();
    QVERIFY(!form.isVisible());
    QVERIFY(!t.link.IsOpen());
    QCOMPARE(t.link.Settings().port, kNoPort);
    QCOMPARE(t.app.workMode, int(ModeOffline));
    // The next send reports that no port was chosen.
    SendOver(t.link, QueryFrame(1, 0x8001));
    QCOMPARE(t.prompts.Texts(), QStringList{QStringLiteral("Nie wybrano portu komunikacyjnego.")});
}

void TestLinkWindows::scanAvailablePorts() {
    // Simulators serve only COM 2 and COM 4.
    SimHarness h(2);
    SimHarness other(h, 4);
    TestServices t;
    t.app.DatabaseCreated();
    Choose(t.link, [&](PortSettings& s) { s.port = 2; });
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    QCOMPARE(t.app.workMode, int(ModeOnline));
    TUstawieniaTrans form(t.services);
    form.show();
    // Ticking CheckBox3 lists only the ports that exist and keeps COM 2 selected. It also closes
    // the open port and takes the application offline, while the link still remembers port 2.
    form.CheckBox3->click();
    QStringList items;
    for (int i = 0; i < form.ComboBox1->count(); ++i) items << form.ComboBox1->itemText(i);
    QCOMPARE(items, (QStringList{"Brak", "COM 2", "COM 4"}));
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("COM 2"));
    QVERIFY(form.GroupBox1->isEnabled());
    QCOMPARE(t.app.workMode, int(ModeOffline));
    QCOMPARE(t.link.Settings().port, 2);  // looking for ports forgets nothing
    QVERIFY(!t.link.IsOpen());
    // Index 2 is the COM 4 entry, and applying it opens port 4.
    form.ComboBox1->setCurrentIndex(2);
    form.Button2->click();
    QCOMPARE(t.link.Settings().port, 4);  // the number in the entry, not its index
    QVERIFY(t.link.IsOpen());
    // Applying closed the form. Showing it again and unticking the box restores the full list of
    // 100.
    form.show();
    form.CheckBox3->click();  // unticked: all 99 again
    QCOMPARE(form.ComboBox1->count(), 100);
    form.close();
}

void TestLinkWindows::defaultsButtonAndEscape() {
    TestServices t;
    // Each value here differs from its default, so Button1 is seen resetting it.
    Choose(t.link, [&](PortSettings& s) { s.port = 5; });
    Choose(t.link, [&](PortSettings& s) { s.baud = 300; });
    Choose(t.link, [&](PortSettings& s) { s.stopBits = 2; });
    Choose(t.link, [&](PortSettings& s) { s.xonXoff = 1; });
    TUstawieniaTrans form(t.services);
    form.show();
    // Address index 6 is chosen first, so its return to 1 can be seen.
    form.ComboBox6->setCurrentIndex(6);
    // Button1 puts every line parameter back to its default but keeps the chosen port. The
    // defaults are 115200, 8 data bits, no parity (whose text ends in a space), 1 stop bit,
    // address 1 and XON/XOFF off.
    form.Button1->click();
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("COM 5"));
    QCOMPARE(form.ComboBox2->currentText(), QStringLiteral("115200"));
    QCOMPARE(form.ComboBox3->currentText(), QStringLiteral("8"));
    QCOMPARE(form.ComboBox4->currentText(), QStringLiteral("Brak "));
    QCOMPARE(form.ComboBox5->currentText(), QStringLiteral("1"));
    QCOMPARE(form.ComboBox6->currentText(), QStringLiteral("1"));
    QVERIFY(!form.CheckBox1->isChecked());
    // Escape closes the form without applying anything, so the link keeps 300.
    QTest::keyClick(form.ComboBox2, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(t.link.Settings().baud, 300u);  // nothing applied
}

QTEST_MAIN(TestLinkWindows)
#include "test_linkwindows.moc"

// The shop's registers by name: one on COM 1, one behind a serial-device
// server. Added, refused when wrong, tested, worked with, removed, and the
// file holds exactly what the list shows; the overview comes from the log.
void TestLinkWindows::registersByName() {
    // Connect(1) opens the link on COM 1 and returns its simulator. A second simulator on COM 2 is
    // served over the network by SerialServer, whose RawUrl is the register address used below.
    GuiFixture f;
    TestServices& t = f.t;
    SimHarness& local = f.Connect(1);
    SimHarness far(local, 2);
    SerialServer server(local.PortsDir() + QStringLiteral("/COM2"));
    // QVERIFY2 prints the server's error if the server failed to start.
    QVERIFY2(server.Running(), qPrintable(server.Error()));
    t.app.startDirectory = t.work.path();
    // The log file sits in the work folder, and the link writes its exchanges to it.
    TransferLog log(t.work.filePath(QStringLiteral("dziennik")));
    t.link.SetLog(&log);
    // Yesterday: the first register's sales came in, the second failed a backup.
    const QDateTime yesterday = t.clock.Now().addDays(-1);
    // Each tuple holds a run name, a port, a result and an hour. There is one run per register
    // yesterday: 20:00 on COM 1 and 21:00 on the server's address, each with a single entry.
    for (const auto& [run, port, result, at] :
         {std::tuple{QStringLiteral("Ściąganie sprzedaży"), QStringLiteral("COM 1"), QStringLiteral("odczytano 20"), 20},
          std::tuple{QStringLiteral("zelk-tuvo-cli backup (Hala)"), server.RawUrl(), QStringLiteral("brak odpowiedzi"), 21}}) {
        log.BeginRun(run);
        LogEntry e;
        e.time = QDateTime(yesterday.date(), QTime(at, 0));
        e.port = port;
        e.address = 1;
        e.command = 'X';
        e.result = result;
        log.Add(e);
        log.EndRun();
    }

    TKasy form(t.services);
    form.show();
    // With nothing listed, ButtonWybierz is disabled.
    QCOMPARE(form.Grid1->model()->rowCount(), 0);
    QVERIFY(!form.ButtonWybierz->isEnabled());
    form.ButtonDodaj->click();
    QCOMPARE(t.prompts.Texts().value(0), QStringLiteral("Podaj nazwę kasy (bez nawiasów kwadratowych)."));
    form.EditNazwa->setText(QStringLiteral("Sklep Rynek"));
    form.EditPort->setText(QStringLiteral("tcp://kasa"));
    form.ButtonDodaj->click();
    QVERIFY(t.prompts.Texts().value(1).startsWith(QStringLiteral("Port to numer COM 1-99")));
    form.EditPort->setText(QStringLiteral("1"));
    form.ButtonDodaj->click();
    form.EditNazwa->setText(QStringLiteral("Hala"));
    form.EditPort->setText(server.RawUrl());
    form.ComboPredkosc->setCurrentText(QStringLiteral("115200"));
    form.ButtonDodaj->click();
    // A name that differs only in case counts as already listed.
    form.EditNazwa->setText(QStringLiteral("hala"));
    form.ButtonDodaj->click();
    QCOMPARE(t.prompts.Texts().value(2), QStringLiteral("Kasa o nazwie hala już jest na liście."));
    // The file is written in the order the registers were added. Predkosc appears only for Hala,
    // whose speed was set.
    QCOMPARE(ReadFileBytes(form.FilePath()),
             QStringLiteral("[Sklep Rynek]\nPort=1\nAdres=1\n\n[Hala]\nPort=%1\nAdres=1\nPredkosc=115200\n")
                 .arg(server.RawUrl()).toUtf8());
    QCOMPARE(form.Grid1->model()->rowCount(), 2);
    // Column 1 shows the port as COM 1. Column 4 holds the time of yesterday's COM 1 run, with a
    // dash for Hala. Column 6 holds Hala's failed run with its time and result.
    QCOMPARE(Cell(form.Grid1, 0, 1), QStringLiteral("COM 1"));
    QCOMPARE(Cell(form.Grid1, 0, 4), yesterday.date().toString(Qt::ISODate) + QStringLiteral(" 20:00"));
    QCOMPARE(Cell(form.Grid1, 1, 4), QStringLiteral("—"));
    QCOMPARE(Cell(form.Grid1, 1, 6), yesterday.date().toString(Qt::ISODate) + QStringLiteral(" 21:00: brak odpowiedzi"));

    // The one behind the server answers, and becomes the register worked with.
    form.Grid1->selectRow(1);
    // Selecting a row fills the edit fields with that register.
    QCOMPARE(form.EditPort->text(), server.RawUrl());
    // Testuj reaches Hala through the server while the link keeps working with COM 1.
    form.ButtonTestuj->click();
    QCOMPARE(form.Label1->text(), QStringLiteral("Kasa Hala odpowiada: nr unikatowy ZTV000123456."));
    QVERIFY(t.link.IsOpen());
    QCOMPARE(t.link.PortLabel(), QStringLiteral("COM 1"));  // the port worked with, as it was
    GuiFixture::KeepShot(&form, QStringLiteral("registers"));
    // ButtonWybierz makes Hala the register worked with. The link now uses the server address, and
    // the application records the name.
    form.ButtonWybierz->click();
    QCOMPARE(t.link.PortLabel(), server.RawUrl());
    QCOMPARE(t.app.registerName, QStringLiteral("Hala"));
    QCOMPARE(form.Label1->text(), QStringLiteral("Program pracuje z kasą Hala (") + server.RawUrl() + QStringLiteral(", adres 1)."));
    // From now on the log names the register of each window's run.
    form.ButtonTestuj->click();
    // This test run is logged today under the run name Kasy (Hala), with the server address as its
    // port.
    const QList<LogEntry> today = TransferLog::ReadDay(log.Directory(), t.clock.Now().date());
    QVERIFY(!today.isEmpty());
    QCOMPARE(today.last().runName, QStringLiteral("Kasy (Hala)"));
    QCOMPARE(today.last().port, server.RawUrl());
    // The exchanges of the test went to the log under the register's address.
    form.close();
    // Showing the form again refreshes the grid, and Hala's column 6 still ends with yesterday's
    // failure.
    form.show();
    QVERIFY(Cell(form.Grid1, 1, 6).endsWith(QStringLiteral("21:00: brak odpowiedzi")));

    // Yes answers the removal question for Sklep Rynek, after which the file holds only Hala.
    t.prompts.answers = {PromptAnswer::Yes};
    form.Grid1->selectRow(0);
    form.ButtonUsun->click();
    QCOMPARE(t.prompts.Texts().last(), QStringLiteral("Usunąć kasę Sklep Rynek z listy kas?"));
    QCOMPARE(ReadFileBytes(form.FilePath()),
             QStringLiteral("[Hala]\nPort=%1\nAdres=1\nPredkosc=115200\n").arg(server.RawUrl()).toUtf8());
    // The log is a local declared after the fixture, so it is destroyed first. Detaching it here
    // keeps the link from holding a pointer to a destroyed log.
    t.link.SetLog(nullptr);
}
