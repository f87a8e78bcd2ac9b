// The COM port on a real pseudo-terminal: mapping, exclusive open, messages,
// writes and their time-outs, draining; the settings file; error texts.
#include <QtTest>
#include <sys/resource.h>
#include <atomic>
#include <thread>

#include "link/wire.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/netport.h"
#include "link/portpath.h"
#include "link/registererrors.h"
#include "link/registersfile.h"
#include "link/registerlink.h"
#include "link/transmissionsettings.h"
#include "support/simharness.h"
#include "support/testsupport.h"

namespace {
// Nobody reads the line any more: a large send fills it up and the line takes
// nothing more. Returns what SendBytes returned; big is the buffer as it left it.
int FillPausedLine(SimHarness& h, RegisterLink& link, QByteArray& big) {
    // 1 << 18 is 262144 bytes, all 0x55. Mode 1 sends every byte of the count, so nothing stops
    // early at a zero.
    h.Pause();
    big = QByteArray(1 << 18, '\x55');
    return LinkWire::SendBytes(link, reinterpret_cast<uint8_t*>(big.data()), 1, int(big.size()));
}
}  // namespace

// Each private slot is one test, and each _data slot supplies rows to the slot of the same name.
class TestPort : public QObject {
    Q_OBJECT
private slots:
    void comPortMapping();
    void openTwiceFails();
    void openFailures();
    void sendWithoutPort();
    void sendModes();
    void writeTimeoutArithmetic_data();
    void writeTimeoutArithmetic();
    void idleLimitWithoutFlowControl();
    void heldLineWaitsForTheDialog();
    void flushDrainsStaleInput();
    void readReturnsAsSoonAsComplete();
    void settingsFile();
    void errorTexts_data();
    void errorTexts();
    void lostRegister();
    void networkAddresses_data();
    void networkAddresses();
    void telnetStreamCutAnywhere();
    void registersFile();
};

void TestPort::comPortMapping() {
    QTemporaryDir config;
    const QByteArray oldPorts = qgetenv("TUVO_PORTS_DIR");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("TUVO_PORTS_DIR");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // With neither folder set, numbers map by ranges: 1-4 to ttyS0-3, 5-20 to ttyUSB0-15 and 21-36
    // to ttyACM0-15, while 0 and anything from 37 up give an empty path. For example, 20 maps to
    // ttyUSB(20-5) = ttyUSB15.
    QCOMPARE(ComPortPath(1), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(ComPortPath(4), QStringLiteral("/dev/ttyS3"));
    QCOMPARE(ComPortPath(5), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(ComPortPath(20), QStringLiteral("/dev/ttyUSB15"));
    QCOMPARE(ComPortPath(21), QStringLiteral("/dev/ttyACM0"));
    QCOMPARE(ComPortPath(36), QStringLiteral("/dev/ttyACM15"));
    QCOMPARE(ComPortPath(37), QString());
    QCOMPARE(ComPortPath(0), QString());
    QCOMPARE(ComPortPath(255), QString());
    // The user's ports folder maps a number, even to a device that is unplugged.
    QDir().mkpath(config.path() + "/zelk-tuvo/ports");
    // The link points at a missing device, yet it still decides the path. COM2, which is not in
    // the folder, falls back to its range.
    QFile::link("/dev/does-not-exist", config.path() + "/zelk-tuvo/ports/COM3");
    QCOMPARE(ComPortPath(3), config.path() + "/zelk-tuvo/ports/COM3");
    QCOMPARE(ComPortPath(2), QStringLiteral("/dev/ttyS1"));
    // TUVO_PORTS_DIR: that folder and nothing else.
    qputenv("TUVO_PORTS_DIR", "/tmp/p");
    // Numbers above 36, such as 50, also map into that folder.
    QCOMPARE(ComPortPath(3), QStringLiteral("/tmp/p/COM3"));
    QCOMPARE(ComPortPath(50), QStringLiteral("/tmp/p/COM50"));
    // Both variables are set back to their earlier values.
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("TUVO_PORTS_DIR", oldPorts);
}

void TestPort::openTwiceFails() {
    SimHarness h(2);
    ScriptedPrompts prompts;
    VirtualClock clock;
    // Two links share the prompts and the clock. The second open of COM 2 must fail while the
    // first holds it.
    RegisterLink first(prompts, clock), second(prompts, clock);
    Choose(first, [&](PortSettings& s) { s.port = 2; });
    Choose(second, [&](PortSettings& s) { s.port = 2; });
    QCOMPARE(first.OpenRegisterPort(true), 0);
    QCOMPARE(second.OpenRegisterPort(true), 1);
    QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("Nie mogę otworzyć portu COM2: port jest zajęty przez inny program.")});
    // A failed open resets the port to kNoPort, which is why port 2 is chosen again before the
    // retry.
    QCOMPARE(second.Settings().port, kNoPort);
    QVERIFY(!second.IsOpen());
    first.ClosePort();
    Choose(second, [&](PortSettings& s) { s.port = 2; });
    QCOMPARE(second.OpenRegisterPort(false), 0);  // free again once closed
}

void TestPort::openFailures() {
    SimHarness h(1);
    PortOnSim line;
    auto& [prompts, clock, link] = line;
    Choose(link, [&](PortSettings& s) { s.port = 7; });  // nothing linked as COM7
    // With false, the failure is silent: nothing is shown, yet the port is still reset.
    QCOMPARE(link.OpenRegisterPort(false), 1);
    QVERIFY(prompts.shown.isEmpty());
    QCOMPARE(link.Settings().port, kNoPort);
    Choose(link, [&](PortSettings& s) { s.port = 1; });
    Choose(link, [&](PortSettings& s) { s.stopBits = 1; });  // one and a half stop bits do not exist here
    QCOMPARE(link.OpenRegisterPort(true), 1);
    QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("Nie mogę otworzyć portu COM1 z takimi ustawieniami.")});
    QVERIFY(!link.IsOpen());
    // Each failure resets the port, so it is chosen again along with the other fields.
    Choose(link, [&](PortSettings& s) { s.port = 1; });
    Choose(link, [&](PortSettings& s) { s.stopBits = 2; });
    Choose(link, [&](PortSettings& s) { s.parity = 3; });
    Choose(link, [&](PortSettings& s) { s.dataBits = 7; });
    Choose(link, [&](PortSettings& s) { s.baud = 14400; });  // set through the arbitrary-rate interface
    // Two stop bits, 7 data bits, parity 3 and 14400 baud open together.
    QCOMPARE(link.OpenRegisterPort(true), 0);
    // A device that exists but may not be opened (even root may not open this
    // one for writing) says what to do about it.
    QVERIFY(QFile::link(QStringLiteral("/proc/sys/kernel/ostype"), h.PortsDir() + QStringLiteral("/COM5")));
    prompts.Clear();
    Choose(link, [&](PortSettings& s) { s.port = 5; });
    // The message names the linked path under the ports folder and tells how to get access.
    QCOMPARE(link.OpenRegisterPort(true), 1);
    QCOMPARE(prompts.Texts(),
             QStringList{QStringLiteral("Nie mogę otworzyć portu COM5: brak uprawnień do urządzenia ") + h.PortsDir() +
                         QStringLiteral("/COM5. Dodaj swojego użytkownika do grupy dialout (sudo usermod -aG dialout "
                                        "$USER) i zaloguj się ponownie.")});
}

void TestPort::sendWithoutPort() {
    ScriptedPrompts prompts;
    VirtualClock clock;
    RegisterLink link(prompts, clock);
    uint8_t b[3] = {1, 2, 3};
    // Mode 1 with 3 bytes and no port returns 1 and tells the user that no port was chosen.
    QCOMPARE(LinkWire::SendBytes(link, b, 1, 3), 1);
    QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("Nie wybrano portu komunikacyjnego.")});
    // Selected but never opened: the line test reports it and the port is given up.
    prompts.Clear();
    Choose(link, [&](PortSettings& s) { s.port = 3; });
    QCOMPARE(LinkWire::SendBytes(link, b, 1, 3), 1);
    QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("Wystąpił błąd transmisji.")});
    QCOMPARE(link.Settings().port, kNoPort);
    // The failed send also leaves b[0] at zero.
    QCOMPARE(b[0], uint8_t(0));
}

void TestPort::sendModes() {
    SimHarness h(1);
    PortOnSim line;
    auto& [prompts, clock, link] = line;
    QVERIFY(line.Open());
    // Mode 0 stops at the first zero byte or at the end of the buffer, so text sends AB and noZero
    // sends WXYZ. Mode 1 then sends all 8 bytes, zero included, for 2 + 4 + 8 = 14 bytes received.
    uint8_t text[8] = {'A', 'B', 0, 'C', 'D', 'E', 'F', 'G'};
    QCOMPARE(LinkWire::SendBytes(link, text, 0, 8), 0);
    uint8_t noZero[4] = {'W', 'X', 'Y', 'Z'};
    QCOMPARE(LinkWire::SendBytes(link, noZero, 0, 4), 0);  // stops at the end of the buffer
    QCOMPARE(LinkWire::SendBytes(link, text, 1, 8), 0);
    // QTRY_COMPARE retries until the bytes have crossed the line.
    QTRY_COMPARE(h.sim.RawReceived(), QByteArray("ABWXYZAB\0CDEFG", 14));
    QVERIFY(prompts.shown.isEmpty());
}

void TestPort::writeTimeoutArithmetic_data() {
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("constant");
    // The rows for 143 and 144 bytes at 115200 show the constant stepping from 10 to 11 between
    // them. A slow rate such as 110 gives a large constant even for 10 bytes.
    QTest::newRow("78 at 9600") << 78 << 9600 << 16;
    QTest::newRow("268 at 9600") << 268 << 9600 << 32;
    QTest::newRow("143 at 115200") << 143 << 115200 << 10;
    QTest::newRow("144 at 115200") << 144 << 115200 << 11;
    QTest::newRow("10 at 110") << 10 << 110 << 82;
}

void TestPort::writeTimeoutArithmetic() {
    QFETCH(int, bytes);
    QFETCH(int, baud);
    QFETCH(int, constant);
    // SendWriteConstant is first checked on its own, then as a real send sets it.
    QCOMPARE(SendWriteConstant(bytes, uint32_t(baud)), constant);
    // A send leaves the read time-outs for the reply: 10 ms a byte plus 1000 ms.
    SimHarness h(1);
    PortOnSim line;
    auto& [prompts, clock, link] = line;
    // The link runs at the row's baud, so the send computes the same constant as the direct call.
    Choose(link, [&](PortSettings& s) { s.baud = uint32_t(baud); });
    QVERIFY(line.Open());
    QByteArray frame(bytes, '\x55');
    QCOMPARE(LinkWire::SendBytes(link, reinterpret_cast<uint8_t*>(frame.data()), 1, bytes), 0);
    // Across all rows, only the write constant varies; the write multiplier and both read fields
    // are the same each time.
    QCOMPARE(link.Timeouts().writeConstant, constant);
    QCOMPARE(link.Timeouts().writeMultiplier, 20);
    QCOMPARE(link.Timeouts().readMultiplier, 10);
    QCOMPARE(link.Timeouts().readConstant, 1000);
}

void TestPort::idleLimitWithoutFlowControl() {
    SimHarness h(1);
    PortOnSim line;
    auto& [prompts, clock, link] = line;
    clock.timeoutDivisor = 1000000000;  // each attempt gives up at once
    QVERIFY(line.Open());
    QByteArray big;
    // Without flow control, the clock records 1001 pauses of 1 ms each before the send returns 1.
    // The send zeroes big[0] and shows nothing.
    QCOMPARE(FillPausedLine(h, link, big), 1);
    QCOMPARE(uint8_t(big[0]), uint8_t(0));
    QCOMPARE(clock.pauses.size(), 1001);
    QVERIFY(std::all_of(clock.pauses.begin(), clock.pauses.end(), [](int ms) { return ms == 1; }));
    QVERIFY(prompts.shown.isEmpty());
}

void TestPort::heldLineWaitsForTheDialog() {
    SimHarness h(1);
    PortOnSim line;
    auto& [prompts, clock, link] = line;
    clock.timeoutDivisor = 1000000000;  // each attempt gives up at once
    // With XON/XOFF on, the held line calls the wait set by SetLineWait instead of pausing on the
    // clock.
    Choose(link, [&](PortSettings& s) { s.xonXoff = 1; });
    QVERIFY(line.Open());
    int shown = 0;
    link.SetLineWait([&] { return ++shown < 3; });  // the user gives up at the third wait
    QByteArray big;
    // The wait returns true twice and false the third time, so it runs three times. The send then
    // gives up with 1, and no clock pause is taken.
    QCOMPARE(FillPausedLine(h, link, big), 1);
    QCOMPARE(shown, 3);
    QCOMPARE(uint8_t(big[0]), uint8_t(0));
    QVERIFY(clock.pauses.isEmpty());
}

void TestPort::flushDrainsStaleInput() {
    SimHarness h(1);
    PortOnSim line;
    auto& [prompts, clock, link] = line;
    QVERIFY(line.Open());
    // In each 10-byte frame, q[8] is the XOR of q[1] to q[7]; the zero bytes add nothing to it.
    uint8_t q[10] = {2, 1, 10, 0, 1, 0x80, 'Q', 0, 0, 3};
    // Three frames go out, and 30 bytes then wait to be read.
    for (int i = 0; i < 3; ++i) {
        q[8] = 1 ^ 10 ^ 1 ^ 0x80 ^ 'Q';
        LinkWire::SendBytes(link, q, 1, 10);
    }
    QTRY_COMPARE(link.BytesWaiting(), 30);
    // FlushPort empties the input and leaves short time-outs: a 100 ms read constant and a 10 ms
    // write constant.
    QCOMPARE(LinkWire::FlushPort(link), 0);
    QCOMPARE(link.BytesWaiting(), 0);
    QCOMPARE(link.Timeouts().readConstant, 100);
    QCOMPARE(link.Timeouts().writeConstant, 10);
    QVERIFY(prompts.shown.isEmpty());
}

void TestPort::readReturnsAsSoonAsComplete() {
    SimHarness h(1);
    PortOnSim line;
    auto& [prompts, clock, link] = line;
    QVERIFY(line.Open());
    uint8_t q[10] = {2, 1, 10, 0, 1, 0x80, 'Q', 0, 1 ^ 10 ^ 1 ^ 0x80 ^ 'Q', 3};
    LinkWire::SendBytes(link, q, 1, 10);  // read time-out now 1100 ms
    QElapsedTimer t;
    t.start();
    // The 10 bytes arrive well within the 1100 ms. The read returns as soon as it has them, in
    // under 500 ms.
    QCOMPARE(LinkWire::Read(link, 10).size(), 10);
    QVERIFY(t.elapsed() < 500);
    t.restart();
    // With shorter time-outs and nothing more on the line, the empty read takes at least 100 ms
    // and ends before 600 ms.
    link.SetTimeouts({0, 1, 100, 10, 10});
    QCOMPARE(LinkWire::Read(link, 10).size(), 0);  // nothing more comes: the time-out bounds the wait
    QVERIFY(t.elapsed() >= 100);
    QVERIFY(t.elapsed() < 600);
}

void TestPort::settingsFile() {
    QTemporaryDir dir;
    // A folder with no ustaw.cfg gives the default settings: no port, 115200 baud and 8 data bits.
    PortSettings s = LoadTransmissionSettings(dir.path());
    QCOMPARE(s, PortSettings());
    QCOMPARE(s.port, kNoPort);
    QCOMPARE(s.baud, 115200u);
    QCOMPARE(int(s.dataBits), 8);
    s.port = 3;
    s.baud = 9600;
    s.spare[1] = 0x42;
    // The saved file is compared byte for byte, spare bytes included, and it loads back equal to
    // what was saved.
    QVERIFY(SaveTransmissionSettings(s, dir.path()));
    QCOMPARE(ReadFileBytes(dir.path() + "/ustaw.cfg"), Hex("00 03 80 25 00 00 08 00 00 00 00 00 42 00"));
    QCOMPARE(LoadTransmissionSettings(dir.path()), s);
    // A short file keeps the defaults for what it lacks.
    WriteFileBytes(dir.path() + "/ustaw.cfg", Hex("00 05 60 09"));
    const PortSettings partial = LoadTransmissionSettings(dir.path());
    QCOMPARE(partial.port, 5);
    QCOMPARE(partial.baud, 115200u);
    QCOMPARE(int(partial.dataBits), 8);
    // A longer file carries baud 2000, parity 2 and RTS/CTS 1, and they load as written.
    WriteFileBytes(dir.path() + "/ustaw.cfg", Hex("00 07 D0 07 00 00 07 02 02 01 01"));
    const PortSettings odd = LoadTransmissionSettings(dir.path());
    QCOMPARE(odd.baud, 2000u);
    QCOMPARE(int(odd.parity), 2);
    QCOMPARE(int(odd.rtsCts), 1);
    // This two-byte file loads with no port.
    WriteFileBytes(dir.path() + "/ustaw.cfg", Hex("00 FF"));
    QCOMPARE(LoadTransmissionSettings(dir.path()).port, kNoPort);
}

void TestPort::errorTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("advice");  // the line a window adds for a shop owner
    // Each row gives a code, the message RegisterErrorMessage returns for it, and an advice line.
    // An empty advice means only the message is shown.
    QTest::newRow("0") << 0 << "Błąd 0: Nierozpoznany kod rozkazu" << "";
    QTest::newRow("9") << 9 << "Błąd 9: Zły numer grupy towarowej (więcej niż 20 lub grupa niezaprogramowana)"
                       << "Najpierw wyślij do kasy grupy towarowe, potem powtórz.";
    QTest::newRow("27 as 20") << 27 << "Błąd 27: Zła wartość pola „Wykonywanie raportów niezerujących” (dozwolone 0 lub 1)"
                              << "";
    QTest::newRow("71") << 71 << "Błąd 71: Zła wartość pola „Numer raportu początkowego”/”Numer raportu końcowego”" << "";
    // Codes 79 and 112 have no text after the prefix, and 200 lies outside the known codes.
    QTest::newRow("79 without text") << 79 << "Błąd 79: " << "";
    QTest::newRow("97 service mode") << 97 << "Błąd 97: Wymagany tryb serwisowy"
                                     << "To polecenie kasa wykona tylko w trybie serwisowym, który włącza serwisant kasy. "
                                        "Wezwij serwis albo, jeśli nim jesteś, włącz w kasie tryb serwisowy i powtórz.";
    QTest::newRow("111") << 111 << "Błąd 111: Brak grupy towarowej o podanym numerze"
                         << "Najpierw wyślij do kasy grupy towarowe, potem powtórz.";
    QTest::newRow("112") << 112 << "Błąd 112: " << "";
    QTest::newRow("200 unknown") << 200 << "Błąd 200: Nieznany kod błędu kasy" << "";
}

void TestPort::errorTexts() {
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, advice);
    QCOMPARE(RegisterErrorMessage(code), message);
    ScriptedPrompts prompts;
    ShowRegisterError(prompts, code);
    // ShowRegisterError shows one prompt: the message alone, or the message and the advice joined
    // by a newline. For code 9 that is the goods-group message, a newline, then the advice to send
    // the groups first.
    QCOMPARE(prompts.Texts(), QStringList{advice.isEmpty() ? message : message + "\n" + advice});
}

void TestPort::lostRegister() {
    SimHarness h(1);
    // The link opens on COM 1 and the application is told, which puts it online.
    TestServices t;
    Choose(t.link, [&](PortSettings& s) { s.port = 1; });
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    t.app.PortOpened();
    int told = 0;
    // told counts the lost signals, and the signal must fire exactly once per loss.
    QObject::connect(&t.link, &RegisterLink::lost, [&] { ++told; });
    h.Pause();  // the register goes quiet, then the cable is pulled mid-read
    std::atomic<qint64> pulledAt{0};
    std::thread pull([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        h.Unplug();
        pulledAt = QDateTime::currentMSecsSinceEpoch();
    });
    // The process's CPU time is taken around the read to show that the read blocks rather than
    // polls.
    rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer timer;
    timer.start();
    // The read must end within 50 ms of the unplug and under 1 s in all, using less than 100 ms of
    // CPU.
    SendOver(t.link, RequestFrame(1, 'T', 0).To(1));
    const int r = ReadReply(t.link, 91).result;
    const qint64 returnedAt = QDateTime::currentMSecsSinceEpoch();
    const qint64 ms = timer.elapsed();
    getrusage(RUSAGE_SELF, &after);
    pull.join();
    // The lambda returns user plus system time in milliseconds.
    auto cpuMs = [](const rusage& u) { return u.ru_utime.tv_sec * 1000 + u.ru_utime.tv_usec / 1000 + u.ru_stime.tv_sec * 1000 + u.ru_stime.tv_usec / 1000; };
    // The read ends with ReplyStop. The link is then marked lost and closed, the application is
    // offline, and a single message names COM1.
    QCOMPARE(r, int(ReplyStop));
    // The 91-byte read's time-out is about 1.9 s; it ends as the line goes.
    QVERIFY2(returnedAt - pulledAt < 50 && ms < 1000, qPrintable(QString::number(returnedAt - pulledAt)));
    QVERIFY2(cpuMs(after) - cpuMs(before) < 100, "the read must not spin");
    QVERIFY(t.link.Lost());
    QVERIFY(!t.link.IsOpen());
    QCOMPARE(told, 1);
    QCOMPARE(t.app.workMode, int(ModeOffline));
    QCOMPARE(t.prompts.Texts(), QStringList{"Utracono połączenie z kasą (COM1)."});
    // The next operation says the same, not that no port was chosen.
    t.prompts.Clear();
    // After a loss, the next send fails with the same message and does not signal again.
    QCOMPARE(SendOver(t.link, QueryFrame(1, 0x8001)), false);
    QCOMPARE(t.prompts.Texts(), QStringList{"Utracono połączenie z kasą (COM1)."});
    QCOMPARE(told, 1);
    // The adapter back in: the port opens and works again.
    h.Replug();
    // Once the line is plugged back in, the same settings open again and clear the lost state. A
    // query then gets a 10-byte answer.
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    QVERIFY(!t.link.Lost());
    QVERIFY(SendOver(t.link, QueryFrame(1, 0x8001)));
    QCOMPARE(LinkWire::Read(t.link, 10).size(), 10);
    // Pulled again, now found by a write: the port does not reopen and is given up.
    t.prompts.Clear();
    // PortOpened puts the application online again before the second unplug.
    t.app.PortOpened();
    h.Unplug();
    // This time the write finds the loss: the send fails, the message repeats and the signal fires
    // a second time.
    QVERIFY(!SendOver(t.link, QueryFrame(1, 0x8001)));
    QCOMPARE(t.prompts.Texts(), QStringList{"Utracono połączenie z kasą (COM1)."});
    QCOMPARE(told, 2);
    QCOMPARE(t.app.workMode, int(ModeOffline));
}

QTEST_GUILESS_MAIN(TestPort)
#include "test_port.moc"

void TestPort::networkAddresses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // Schemes match in any case, a trailing slash is allowed and IPv6 loses its brackets. A
    // missing port, port 0, port 70000, a missing host, a path after the port, or a plain device
    // all give None.
    QTest::newRow("raw") << "tcp://kasa-rynek.sklep.lan:4001" << int(NetAddress::Raw) << "kasa-rynek.sklep.lan" << 4001;
    QTest::newRow("rfc 2217, upper case") << "RFC2217://10.0.0.7:2217/" << int(NetAddress::Rfc2217) << "10.0.0.7" << 2217;
    QTest::newRow("IPv6") << "tcp://[::1]:4001" << int(NetAddress::Raw) << "::1" << 4001;
    QTest::newRow("no port") << "tcp://kasa" << int(NetAddress::None) << "" << 0;
    QTest::newRow("port 0") << "tcp://kasa:0" << int(NetAddress::None) << "" << 0;
    QTest::newRow("port too big") << "rfc2217://kasa:70000" << int(NetAddress::None) << "" << 0;
    QTest::newRow("no host") << "tcp://:4001" << int(NetAddress::None) << "" << 0;
    QTest::newRow("a path after it") << "tcp://kasa:4001/dev/ttyS0" << int(NetAddress::None) << "" << 0;
    QTest::newRow("a device") << "/dev/ttyUSB0" << int(NetAddress::None) << "" << 0;
}

void TestPort::networkAddresses() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    const NetAddress a = ParseNetAddress(text);
    QCOMPARE(int(a.kind), kind);
    // For None rows, host and port are not compared.
    if (kind == NetAddress::None) return;
    QTEST(a.host, "host");
    QTEST(int(a.port), "port");
}

// What a telnet server sends, cut between two reads at every place: the data
// comes out whole, 0xFF undoubled, the server's requests answered once.
void TestPort::telnetStreamCutAnywhere() {
    const QByteArray data{"\x02\xff\x01\xff\x03", 5};
    // data with 0xFF doubled, an ECHO offer in the middle, a COM-PORT
    // notification holding a doubled 0xFF, a NOP.
    const QByteArray wire{"\x02\xff\xff\x01\xff\xfb\x01\xff\xff\xff\xfa\x2c\x6b\xff\xff\xff\xf0\xff\xf1\x03", 20};
    // Every cut from 0 to 20 is tried, both ends included. One TelnetStream decodes both halves,
    // so a sequence split across the two reads carries over.
    for (int cut = 0; cut <= wire.size(); ++cut) {
        TelnetStream t;
        QByteArray a = wire.left(cut), b = wire.mid(cut);
        // Decode rewrites the buffer in place and returns how many data bytes it left at the
        // front.
        QByteArray out = a.left(t.Decode(reinterpret_cast<uint8_t*>(a.data()), int(a.size())));
        out += b.left(t.Decode(reinterpret_cast<uint8_t*>(b.data()), int(b.size())));
        QCOMPARE(out, data);
        QCOMPARE(t.TakeReplies(), QByteArray("\xff\xfe\x01"));  // DONT ECHO
    }
    // Escape doubles each 0xFF, so the 5 data bytes become 7.
    const QByteArray escaped = TelnetStream::Escape(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
    QCOMPARE(escaped, QByteArray("\x02\xff\xff\x01\xff\xff\x03", 7));
    // A write cut inside a doubled 0xFF carried only the bytes before it.
    const auto in = [&](int sent) { return TelnetStream::DataBytesIn(reinterpret_cast<const uint8_t*>(data.constData()), 5, sent); };
    // Traced on the escaped 02 FF FF 01 FF FF 03: 2 sent bytes end inside the first doubled FF, so
    // only 02 counts and the result is 1. 3 sent bytes cover 02 FF FF, giving 2, and all 7 give
    // all 5.
    QCOMPARE(in(1), 1);
    QCOMPARE(in(2), 1);
    QCOMPARE(in(3), 2);
    QCOMPARE(in(7), 5);
}

// kasy.ini as a shop writes it, and the faults told by line: a register with a
// fault is left out, the others are kept.
void TestPort::registersFile() {
    // Keys and section names match in any case, spaces around = and CRLF endings are accepted, and
    // lines are counted from 1, starting with the comment line.
    const RegistersFile file = ParseRegistersFile(
        "; kasy sklepu\n[Sklep Rynek]\nPort=tcp://kasa-rynek.sklep.lan:4001\nAdres=1\n\n"
        "[\xc5\xbb" "abka/Dworzec]\r\nport = rfc2217://10.0.0.7:2217\r\nPredkosc=115200\r\n"
        "[Zaplecze]\nPort=3\nAdres=12\n"
        "[sklep rynek]\nPort=2\n"
        "[Bez portu]\nAdres=2\n"
        "[Magazyn]\nPort=tcp://magazyn\nKolor=czerwony\n");
    // Only Sklep Rynek and Żabka/Dworzec survive. Zaplecze has Adres=12, sklep rynek repeats a
    // name, Bez portu lacks Port=, and Magazyn has an address with no port plus an unknown key.
    QCOMPARE(file.registers.size(), 2);
    QCOMPARE(file.registers[0].name, QStringLiteral("Sklep Rynek"));
    QCOMPARE(file.registers[0].port, QStringLiteral("tcp://kasa-rynek.sklep.lan:4001"));
    // Without Predkosc, the baud is 0.
    QCOMPARE(file.registers[0].baud, 0u);
    QCOMPARE(file.registers[1].name, QStringLiteral("Żabka/Dworzec"));
    QCOMPARE(file.registers[1].baud, 115200u);
    // Find ignores case, including the Polish capital here, and returns a pointer into registers.
    QCOMPARE(file.Find(QStringLiteral("żabka/dworzec")), &file.registers[1]);
    QCOMPARE(file.problems, (QStringList{
        "kasy.ini, line 11: Adres= is 1-9",
        "kasy.ini, line 12: [sklep rynek] is named twice",
        "kasy.ini, line 14: [Bez portu] has no Port=",
        "kasy.ini, line 17: Port= is a COM number 1-99, a device path, tcp://HOST:PORT or rfc2217://HOST:PORT",
        "kasy.ini, line 18: no setting 'Kolor' (Port, Adres, Predkosc)"}));
    // RegisterFileName turns a slash into an underscore and turns .. into a single underscore.
    QCOMPARE(RegisterFileName(QStringLiteral("Żabka/Dworzec")), QStringLiteral("Żabka_Dworzec"));
    QCOMPARE(RegisterFileName(QStringLiteral("..")), QStringLiteral("_"));
}
