// The connection object's notifications and probes, and the one exchange
// routine's answers, against the simulated register on a pseudo-terminal.
#include <QtTest>

#include "link/wire.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "link/portpath.h"
#include "link/portscan.h"
#include "link/registerlink.h"
#include "link/transferlog.h"
#include "image/imagestore.h"
#include "keys/keysend.h"
#include "support/simharness.h"
#include "support/testsupport.h"

class TestExchange : public QObject {
    Q_OBJECT
private slots:
    void notificationsMoveTheMode();
    void probesLeaveTheUsersSettings();
    void answerKinds_data();
    void answerKinds();
    void nothingToSendAndNotSent();
    void everyCallChecksWhatItTakes_data();
    void everyCallChecksWhatItTakes();
    void refusalAfterRefusal();
};

void TestExchange::notificationsMoveTheMode() {
    SimHarness h(1);
    TestServices t;
    QList<QString> heard;
    QObject::connect(&t.link, &RegisterLink::opened, [&](int port) { heard << QStringLiteral("opened %1").arg(port); });
    QObject::connect(&t.link, &RegisterLink::closed, [&] { heard << QStringLiteral("closed"); });
    QObject::connect(&t.link, &RegisterLink::lost, [&](int port) { heard << QStringLiteral("lost %1").arg(port); });
    QCOMPARE(t.app.workMode, int(ModeOffline));
    Choose(t.link, [](PortSettings& s) { s.port = 1; });
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    QCOMPARE(t.app.workMode, int(ModeOnline));
    t.link.ClosePort();
    QCOMPARE(t.app.workMode, int(ModeOffline));
    t.link.ClosePort();  // closing a closed port tells nobody
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    t.app.DatabaseLost();
    QCOMPARE(t.app.workMode, int(ModeRegisterOnly));
    h.Unplug();
    QVERIFY(!LinkWire::Send(t.link, QueryFrame(1, 0x8001)));
    QCOMPARE(t.app.workMode, int(ModeNone));
    QCOMPARE(heard, (QList<QString>{"opened 1", "closed", "opened 1", "lost 1"}));
    QCOMPARE(t.link.Port(), 1);  // a lost port is still the user's choice
}

// The scan, the search's count pass and the automatic connection probe with a
// copy: the user's settings, address and mode stay, and nobody hears of the probes.
void TestExchange::probesLeaveTheUsersSettings() {
    SimHarness h(2);
    TestServices t;
    int told = 0;
    QObject::connect(&t.link, &RegisterLink::closed, [&] { ++told; });
    QObject::connect(&t.link, &RegisterLink::lost, [&] { ++told; });
    QObject::connect(&t.link, &RegisterLink::opened, [&] { ++told; });
    Choose(t.link, [](PortSettings& s) {
        s.port = 7;
        s.baud = 9600;
        s.parity = 2;
    });
    t.link.SetAddress(4);
    const PortSettings before = t.link.Settings();
    QCOMPARE(OpenablePorts(t.link), QList<int>{2});
    PortScan scan;
    scan.addresses = {1};
    scan.settings = before;
    scan.settings->baud = 115200;
    scan.settings->parity = 0;
    QTemporaryDir dir;
    TransferLog log(dir.path());
    t.link.SetLog(&log);
    QCOMPARE(ScanPorts(t.link, {1, 2, 3}, scan), (QList<FoundRegister>{{2, 1}}));
    // The probe's query is noted with the port and address it tried.
    const QList<LogEntry> noted = TransferLog::ReadDay(dir.path(), t.clock.Now().date());
    QCOMPARE(noted.size(), 1);
    QCOMPARE(noted[0].port, ComPortName(2));
    QCOMPARE(noted[0].address, 1);
    t.link.SetLog(nullptr);
    QVERIFY(t.link.Settings() == before);
    QCOMPARE(int(t.link.Address()), 4);
    QVERIFY(!t.link.IsOpen());
    QCOMPARE(told, 0);
    QCOMPARE(t.app.workMode, int(ModeOffline));
    QCOMPARE(h.Received('Q').value(0), RegisterFrame(10, 0, 'Q', Hex("00")));
}

void TestExchange::answerKinds_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("busyPause");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<bool>("busySeen");
    QTest::newRow("accepted") << "" << -1 << int(AnswerKind::Accepted) << 0 << false;
    QTest::newRow("busy, read again, accepted") << "C:1:busy" << 800 << int(AnswerKind::Accepted) << 0 << true;
    QTest::newRow("busy and not read again") << "C:1:busy" << -1 << int(AnswerKind::Busy) << 0 << false;
    QTest::newRow("refused with its code") << "C:1:error:19" << -1 << int(AnswerKind::Refused) << 19 << false;
    QTest::newRow("frame rejected") << "C:1:ack:1" << -1 << int(AnswerKind::Rejected) << 0 << false;
    QTest::newRow("out of order") << "C:1:ack:2" << -1 << int(AnswerKind::Rejected) << 0 << false;
    QTest::newRow("silence") << "C:1:noreply" << -1 << int(AnswerKind::NoAnswer) << 0 << false;
    QTest::newRow("truncated") << "C:1:truncate:3" << -1 << int(AnswerKind::NoAnswer) << 0 << false;
    QTest::newRow("late, then the answer") << "C:1:delay:50" << -1 << int(AnswerKind::Accepted) << 0 << false;
}

void TestExchange::answerKinds() {
    QFETCH(QString, fault);
    QFETCH(int, busyPause);
    QFETCH(int, kind);
    QFETCH(int, errorCode);
    QFETCH(bool, busySeen);
    SimHarness h(1);
    PortOnSim line;
    QVERIFY(line.Open());
    line.clock.timeoutDivisor = 5;
    if (!fault.isEmpty()) h.AddFault(fault);
    // A clock frame in the middle of a run (not the last), so acceptance is status 0.
    Exchange how;
    how.busyPause = busyPause;
    const Answer a = Transact(line.link, ClockFrame(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5))), how);
    QCOMPARE(int(a.kind) == int(AnswerKind::AcceptedLast) ? int(AnswerKind::Accepted) : int(a.kind), kind);
    QCOMPARE(a.errorCode, errorCode);
    QCOMPARE(a.busySeen, busySeen);
    QCOMPARE(h.Received('C').size(), 1);
    QVERIFY(line.prompts.Texts().isEmpty());
}

void TestExchange::nothingToSendAndNotSent() {
    TestServices t;
    // An empty slot has no frame: nothing goes out and nothing is read.
    const Answer empty = TransactRecord(t.link, t.image, RegisterTable::Goods, kSingleFrame, 5, 0);
    QCOMPARE(int(empty.kind), int(AnswerKind::Nothing));
    QVERIFY(t.prompts.Texts().isEmpty());
    // No port chosen: the frame is not sent, the link says why, and the answer
    // says it was not sent (not that the register was silent).
    const Answer unsent = Transact(t.link, ClockFrame(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5))));
    QCOMPARE(int(unsent.kind), int(AnswerKind::NotSent));
    QVERIFY(!unsent.Sent());
    QCOMPARE(t.prompts.Texts(), QStringList{QStringLiteral("Nie wybrano portu komunikacyjnego.")});
}

namespace {
enum Call {
    Ack,          // Transact: a frame and its acknowledgement
    AckOfEffect,  // Transact of a command the register may carry out unacknowledged
    OneFrame,     // Request: the goods units' one-frame reply
    Series,       // ReadSeries: two goods
    Status,       // ReadSeries answered "nothing to send" (no goods)
    NoSales,      // ReadSeries of the sales answered "zero sales"
};
}  // namespace

// Each call against each way an answer goes wrong: the outcome, what the
// transfer log says, and that nothing damaged or cut short was believed (not
// as data, not as "empty", not as accepted).
void TestExchange::everyCallChecksWhatItTakes_data() {
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("records");  // believed by a series
    QTest::addColumn<QString>("logged");
    const QString stopped = QStringLiteral("odczyt przerwany, rekordów: %1 (%2)");
    auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    row("ack: accepted") << int(Ack) << "" << int(AnswerKind::Accepted) << 0 << "przyjęty (koniec)";
    row("ack: damaged check byte") << int(Ack) << "C:1:damage" << int(AnswerKind::Damaged) << 0 << "odpowiedź uszkodzona";
    row("ack: truncated") << int(Ack) << "C:1:truncate:3" << int(AnswerKind::NoAnswer) << 0 << "brak odpowiedzi";
    row("ack: late") << int(Ack) << "C:1:delay:900" << int(AnswerKind::NoAnswer) << 0 << "brak odpowiedzi";
    row("ack: silence") << int(Ack) << "C:1:noreply" << int(AnswerKind::NoAnswer) << 0 << "brak odpowiedzi";
    row("ack: busy") << int(Ack) << "C:1:busy" << int(AnswerKind::Busy) << 0 << "kasa zajęta";
    row("ack: refused") << int(Ack) << "C:1:error:59" << int(AnswerKind::Refused) << 0 << "odrzucony przez kasę";
    row("ack: damaged error frame") << int(Ack) << "C:1:baderror:59" << int(AnswerKind::Damaged) << 0
                                    << "odpowiedź uszkodzona";
    row("effect: accepted") << int(AckOfEffect) << "" << int(AnswerKind::Accepted) << 0 << "przyjęty (koniec)";
    row("effect: carried out, acknowledgement lost") << int(AckOfEffect) << "C:1:noreply"
                                                     << int(AnswerKind::Unconfirmed) << 0
                                                     << "wynik nieznany (brak potwierdzenia)";
    row("effect: damaged acknowledgement") << int(AckOfEffect) << "C:1:damage" << int(AnswerKind::Unconfirmed) << 0
                                           << "wynik nieznany (brak potwierdzenia)";
    row("effect: busy") << int(AckOfEffect) << "C:1:busy" << int(AnswerKind::Unconfirmed) << 0
                        << "wynik nieznany (brak potwierdzenia)";
    row("effect: refused") << int(AckOfEffect) << "C:1:error:59" << int(AnswerKind::Refused) << 0
                           << "odrzucony przez kasę";
    row("one frame: data") << int(OneFrame) << "" << int(AnswerKind::Accepted) << 1 << "przyjęty";
    row("one frame: damaged check byte") << int(OneFrame) << "J:1:damage" << int(AnswerKind::Damaged) << 0
                                         << "odpowiedź uszkodzona";
    row("one frame: truncated") << int(OneFrame) << "J:1:truncate:2" << int(AnswerKind::NoAnswer) << 0
                                << "brak odpowiedzi";
    row("one frame: refused") << int(OneFrame) << "J:1:error:20" << int(AnswerKind::Refused) << 0
                              << "odrzucony przez kasę";
    row("one frame: damaged error frame") << int(OneFrame) << "J:1:baderror:20" << int(AnswerKind::Damaged) << 0
                                          << "odpowiedź uszkodzona";
    row("one frame: silence") << int(OneFrame) << "J:1:noreply" << int(AnswerKind::NoAnswer) << 0 << "brak odpowiedzi";
    row("series: whole") << int(Series) << "" << int(AnswerKind::Accepted) << 2 << "odczytano, rekordów: 2";
    row("series: first frame damaged") << int(Series) << "T:1:damage" << int(AnswerKind::Damaged) << 0
                                       << stopped.arg(0).arg("odpowiedź uszkodzona");
    row("series: second frame damaged") << int(Series) << "T:2:damage" << int(AnswerKind::Damaged) << 1
                                        << stopped.arg(1).arg("odpowiedź uszkodzona");
    row("series: frame truncated") << int(Series) << "T:2:truncate:1" << int(AnswerKind::NoAnswer) << 1
                                   << stopped.arg(1).arg("brak odpowiedzi");
    row("series: late frame") << int(Series) << "T:1:delay:1400" << int(AnswerKind::NoAnswer) << 0
                              << stopped.arg(0).arg("brak odpowiedzi");
    row("series: damaged error frame") << int(Series) << "T:1:baderror:20" << int(AnswerKind::Damaged) << 0
                                       << stopped.arg(0).arg("odpowiedź uszkodzona");
    row("status: nothing to send") << int(Status) << "" << int(AnswerKind::Empty) << 0 << "odczytano, rekordów: 0";
    row("status: damaged \"nothing to send\"") << int(Status) << "T:1:damage" << int(AnswerKind::Damaged) << 0
                                                << stopped.arg(0).arg("odpowiedź uszkodzona");
    row("status: truncated") << int(Status) << "T:1:truncate:1" << int(AnswerKind::NoAnswer) << 0
                             << stopped.arg(0).arg("brak odpowiedzi");
    row("status: zero sales") << int(NoSales) << "" << int(AnswerKind::Empty) << 0 << "odczytano, rekordów: 0";
    row("status: damaged \"zero sales\"") << int(NoSales) << "X:1:damage" << int(AnswerKind::Damaged) << 0
                                           << stopped.arg(0).arg("odpowiedź uszkodzona");
}

void TestExchange::everyCallChecksWhatItTakes() {
    QFETCH(int, call);
    QFETCH(QString, fault);
    QFETCH(int, kind);
    QFETCH(int, records);
    QFETCH(QString, logged);
    SimHarness h(1);
    if (call == Series)
        h.sim.WithState([](SimState& s) {
            for (int n : {3, 7}) s.goods.Set(n, RegisterGoods(n, QStringLiteral("T%1").arg(n), 'A', n, "1", 1));
        });
    if (call == Status || call == NoSales) h.sim.WithState([](SimState& s) { s.goods = SimState().goods; });
    PortOnSim line;
    QVERIFY(line.Open());
    // Waits of 550 ms for an acknowledgement and 955 ms for a goods frame: a
    // loaded machine still answers in time, and the late rows come after them.
    line.clock.timeoutDivisor = 2;
    QTemporaryDir dir;
    TransferLog log(dir.path());
    line.link.SetLog(&log);
    if (!fault.isEmpty()) h.AddFault(fault);
    const Frame clock = ClockFrame(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
    AnswerKind got = AnswerKind::Nothing;
    int believed = 0;
    switch (call) {
        case Ack:
        case AckOfEffect: {
            Exchange how;
            how.effect = call == AckOfEffect;
            got = Transact(line.link, clock, how).kind;
            if (got == AnswerKind::AcceptedLast) got = AnswerKind::Accepted;
            break;
        }
        case OneFrame: {
            const RequestReply r = Request(line.link, RequestFrame(kSingleFrame, 'J', 0), 18, RequestHow{0, true, true, false});
            got = r.kind;
            believed = r.Data() ? 1 : 0;
            break;
        }
        default: {
            SeriesRequest request{uint8_t(call == NoSales ? 'X' : 'T'), call == NoSales ? 62 : 91, 1, true, true, false};
            if (call == NoSales) request.request = RequestFrame(0x8001, 'X', 0);
            const SeriesEnd end = ReadSeries(line.link, request, [&](const QByteArray&) { ++believed; });
            got = end.kind;
            QCOMPARE(end.complete, kind == int(AnswerKind::Accepted) || kind == int(AnswerKind::Empty));
            break;
        }
    }
    QCOMPARE(int(got), kind);
    QCOMPARE(believed, records);
    const QList<LogEntry> entries = TransferLog::ReadDay(dir.path(), line.clock.Now().date());
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.last().result, logged);
    QVERIFY(line.prompts.Texts().isEmpty());  // the callers tell; the calls show nothing
}

// A refusal read whole leaves nothing behind: the next exchange's refusal is
// read as a refusal too, not as silence shifted by a stale byte.
void TestExchange::refusalAfterRefusal() {
    SimHarness h(1);
    TestServices t;
    Choose(t.link, [](PortSettings& s) { s.port = 1; });
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    GoodsFields g;
    g.number = 1;
    g.name = QStringLiteral("Mleko");
    g.price = 250;
    WriteGoodsRecord(t.image, g);
    h.AddFault(QStringLiteral("C:1:error:59"));
    h.AddFault(QStringLiteral("T:1:error:29"));
    h.AddFault(QStringLiteral("C:2:error:59"));
    const Frame clock = ClockFrame(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
    // The waiting reader (clock, keys, reports) shows the refusal itself.
    const Answer first = Transact(t.link, clock, Exchange{false, true, AckStyle::Wait, 0, -1, {}});
    QCOMPARE(int(first.kind), int(AnswerKind::Refused));
    QCOMPARE(first.errorCode, 59);
    const Answer second = TransactRecord(t.link, t.image, RegisterTable::Goods, kSingleFrame, 1, 0);
    QCOMPARE(int(second.kind), int(AnswerKind::Refused));
    QCOMPARE(second.errorCode, 29);
    const Answer third = Transact(t.link, clock, Exchange{false, true, AckStyle::Wait, 0, -1, {}});
    QCOMPARE(int(third.kind), int(AnswerKind::Refused));
    QCOMPARE(third.errorCode, 59);
    // Quick key after quick key, both refused and read by the waiting reader.
    h.AddFault(QStringLiteral("S:1:error:97"));
    h.AddFault(QStringLiteral("S:2:error:97"));
    for (int key : {1, 2}) {
        const Answer a = ProgramQuickKey(t.link, t.image, 0x8001, 1, key);
        QCOMPARE(int(a.kind), int(AnswerKind::Refused));
        QCOMPARE(a.errorCode, 97);
    }
    // Each refusal shown once, by the reader that read it.
    QCOMPARE(t.prompts.Texts().size(), 4);
}

QTEST_GUILESS_MAIN(TestExchange)
#include "test_exchange.moc"
