// The register simulator: the executable with its options, state file and
// commands, and the replies the reading windows expect.
#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "link/wire.h"
#include "image/imagestore.h"
#include "image/smalltables.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/registerlink.h"
#include "support/simharness.h"
#include "support/testsupport.h"

// Qt Test runs each private slot below as its own test case, in the order declared.
class TestSimulator : public QObject {
    Q_OBJECT
private slots:
    void executableWithStateFaultsAndCommands();
    void valueReplies();
    void salesAndTurnover();
    void electronicCopyStream();
    void cacheDump();
    void programmingIsKept();
    void addressAndOrder();
    void runAfterFailedRun();
    void paperOutHoldsTheCommand();
};

namespace {
// The program's side, with a request and the frames it brings answered as the
// program answers them.
struct Line : PortOnSim {
    // Sends one request and gathers the replies, each read as a frame of the given length. The
    // port is flushed first so bytes left from an earlier exchange are not taken as the reply.
    // Reading goes on while replies are records and stops at the first other result, so an empty
    // list means the very first reply was neither a record nor the last one.
    QList<QByteArray> Download(uint8_t command, uint16_t number, int length, uint16_t argument = 0) {
        LinkWire::FlushPort(link);
        SendOver(link, RequestFrame(number, command, argument));
        QList<QByteArray> frames;
        // r starts as ReplyRecord only so that the first reply is read.
        for (int r = ReplyRecord; r == ReplyRecord;) {
            const Reply reply = ReadReply(link, length);
            r = reply.result;
            // The last reply's frame is kept too; any other result ends the list without adding a
            // frame.
            if (r == ReplyRecord || r == ReplyLast) frames << reply.frame;
        }
        return frames;
    }
};
}  // namespace

void TestSimulator::executableWithStateFaultsAndCommands() {
    QTemporaryDir dir;
    const QString state = dir.path() + "/stan.json";
    QJsonObject goods{{"number", 5},         {"name", "Kefir"},     {"vat", "B"},     {"price", 349},
                      {"quantitySold", 20000}, {"valueSold", 698},  {"barcode", "5901111111111"},
                      {"group", 1},          {"lastSale", "2026-12-01 08:15"}};
    // The state file holds only goods; the cashier seen in the saved state below comes from the
    // simulator itself.
    WriteFileBytes(state, QJsonDocument(QJsonObject{{"goods", QJsonArray{goods}}}).toJson());
    QProcess sim;
    sim.setProgram(QStringLiteral(SIM_EXECUTABLE));
    // The fault T:2:damage is what spoils the second goods download below, and the log file
    // receives the frames as they pass.
    sim.setArguments({"--ports-dir", dir.path(), "--port", "6", "--state", state, "--fault", "T:2:damage",
                      "--log", dir.path() + "/ramki.txt"});
    sim.start();
    // Connecting waits for the ready line, which names the port as the ports directory plus COM6.
    QVERIFY(sim.waitForReadyRead(5000));
    QVERIFY(sim.readLine().startsWith("ready " + QFile::encodeName(dir.path()) + "/COM6"));
    // The program's side looks for ports in the same directory; the variable is cleared again
    // after the simulator quits.
    qputenv("TUVO_PORTS_DIR", QFile::encodeName(dir.path()));
    Line line;
    QVERIFY(line.Open(6));
    QList<QByteArray> frames = line.Download('T', 1, 91);
    QCOMPARE(frames.size(), 1);
    // Record data starts at byte 7: the goods number 5 as two little-endian bytes, then the name.
    QCOMPARE(frames[0].mid(7, 7), QByteArray("\x05\x00Kefir", 7));
    // 20000 is 0x4E20, stored as four little-endian bytes.
    QCOMPARE(frames[0].mid(56, 4), QByteArray("\x20\x4E\x00\x00", 4));  // quantity sold
    // The second goods request meets the injected fault.
    frames = line.Download('T', 1, 91);
    // The damaged reply is neither a record nor the last one, so nothing is kept, and the
    // program's side shows the CRC message.
    QCOMPARE(frames.size(), 0);
    QVERIFY(line.prompts.Texts().join("|").contains(QStringLiteral("Błąd CRC!")));
    // Commands on standard input: a fault, then a save.
    sim.write("fault Q:1:noreply\nsave " + QFile::encodeName(dir.path()) + "/zapis.json\n");
    QVERIFY(sim.waitForReadyRead(2000));
    // The save happens outside this test's control, so the test polls until the file appears.
    QTRY_VERIFY(QFile::exists(dir.path() + "/zapis.json"));
    const QJsonObject saved = QJsonDocument::fromJson(ReadFileBytes(dir.path() + "/zapis.json")).object();
    QCOMPARE(saved["goods"].toArray()[0].toObject()["name"].toString(), QStringLiteral("Kefir"));
    QCOMPARE(saved["goods"].toArray()[0].toObject()["lastSale"].toString(), QStringLiteral("2026-12-01 08:15"));
    // No cashiers were in the state file, yet the saved state has one named Kierownik.
    QCOMPARE(saved["cashiers"].toArray()[0].toObject()["name"].toString(), QStringLiteral("Kierownik"));
    // The log's first line is the program's first request, marked with '>' and written as spaced
    // hex.
    QVERIFY(ReadFileBytes(dir.path() + "/ramki.txt").startsWith("> 02 01 0B 00 01 00 54 00 00 5F 03\n"));
    // quit ends the process normally, with exit code 0, and its port entry is removed.
    sim.write("quit\n");
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(dir.path() + "/COM6"));  // the link goes with it
    qunsetenv("TUVO_PORTS_DIR");
    // A broken state file is refused with a reason.
    WriteFileBytes(state, "{\"goods\": [{\"number\": 2001}]}");
    // The same QProcess is started again with new arguments.
    sim.setArguments({"--ports-dir", dir.path(), "--state", state});
    sim.start();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 2);
    QVERIFY(sim.readAllStandardError().contains("outside 1-2000"));
}

void TestSimulator::valueReplies() {
    SimHarness h(1);
    Line line;
    QVERIFY(line.Open());
    // Each download uses frame number 0x8001 and the length the reply is expected to have.
    QList<QByteArray> f = line.Download('N', 0x8001, 268);
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].size(), 268);
    f = line.Download('J', 0x8001, 18);
    QCOMPARE(f.value(0).mid(7, 9), QByteArray("kg l  m  "));
    f = line.Download('I', 0x8001, 124);
    QCOMPARE(f.size(), 1);
    // Byte 2 carries the frame's length, here 124 for the long info reply.
    QCOMPARE(uint8_t(f[0][2]), uint8_t(124));
    QCOMPARE(f[0].mid(7 + 91, 3), QByteArray("PLN"));
    // With longInfo off, the info reply is shorter, 115 bytes, and the currency text moves from
    // data offset 91 to 84.
    h.sim.WithState([](SimState& s) { s.longInfo = false; });
    LinkWire::FlushPort(line.link);
    // This reply is read raw, exactly 115 bytes, instead of through Download's reply parsing.
    SendOver(line.link, RequestFrame(0x8001, 'I', 0).To(1));
    const QByteArray info = LinkWire::Read(line.link, 115);
    QCOMPARE(info.size(), 115);
    QCOMPARE(info.mid(7 + 84, 3), QByteArray("PLN"));
    LinkWire::FlushPort(line.link);
    // Command 0x03 takes the argument 1; the harness's control statuses are then polled until all
    // four read 3.
    f = line.Download(0x03, 0x8001, 30, 1);
    QCOMPARE(f.size(), 1);
    QTRY_COMPARE(h.ControlStatuses(), (QList<int>{3, 3, 3, 3}));
}

void TestSimulator::salesAndTurnover() {
    SimHarness h(1);
    h.sim.WithState([](SimState& s) {
        // Goods 1 carries the sales values 25000 and 1999; goods 2 has none.
        s.goods.Set(1, RegisterGoods(1, "A", 'A', 100, "1", 1, 25000, 1999));
        s.goods.Set(2, RegisterGoods(2, "B", 'A', 100, "1", 1));
        QByteArray month(83, '\0');
        // One 83-byte turnover record: byte 0 is 7, and bytes 1-2 hold 0x07E8 (2024)
        // little-endian.
        month[0] = 7;
        month[1] = char(0xE8);
        month[2] = 0x07;
        s.turnover.append(month);
    });
    Line line;
    QVERIFY(line.Open());
    QList<QByteArray> x = line.Download('X', 0x8001, 62);
    QCOMPARE(x.size(), 1);
    // Only one frame comes back. At data offset 45 it holds goods 1's values as 32-bit
    // little-endian numbers: 0x61A8 is 25000 and 0x07CF is 1999.
    QCOMPARE(x[0].mid(7 + 45, 8), Hex("A8 61 00 00 CF 07 00 00"));
    QCOMPARE(line.Download('Y', 0x8001, 62).size(), 2);
    QCOMPARE(line.Download(0x06, 0x8001, 92).size(), 1);
    // Clearing the sales leaves the zero-sales answer.
    LinkWire::FlushPort(line.link);
    SendOver(line.link, SalesClearFrame());
    // Clearing is answered by an acknowledgement, not a reply frame.
    QCOMPARE(ReadAck(line.link), int(AckAcceptedEnd));
    // After clearing, 'X' yields no frames, and the only prompt shown is the zero-sales message.
    QCOMPARE(line.Download('X', 0x8001, 62).size(), 0);
    QCOMPARE(line.prompts.Texts(), QStringList{QStringLiteral("Zerowa wartość sprzedaży.")});
}

void TestSimulator::electronicCopyStream() {
    SimHarness h(1);
    h.sim.WithState([](SimState& s) { s.LoadDemo(); });
    Line line;
    QVERIFY(line.Open());
    // The copy comes as a byte stream rather than fixed-length frames, so it is read as it
    // arrives.
    QVERIFY(SendOver(line.link, CopyReadFrame(1, QByteArray(), 2)));
    QByteArray text;
    bool ended = false;
    // One 0xAA byte is sent on every pass, whether or not anything arrived. The loop waits about 2
    // ms per pass and gives up after 2000 passes.
    uint8_t aa = 0xAA;
    for (int pass = 0; pass < 2000 && !ended; ++pass) {
        const int waiting = line.link.BytesWaiting();
        if (waiting > 0) {
            line.link.SetTimeouts({0, 0, 50, 10, 10});
            // At most 1000 bytes are read per pass, fewer if fewer are waiting.
            const QByteArray block = LinkWire::Read(line.link, qMin(waiting, 1000));
            // Blocks that start with 0x02 (STX) are frames, not copy text, and are left out.
            if (!block.startsWith('\x02')) {
                text += block;
                // A NUL byte in a text block marks the end of the copy.
                ended = block.contains('\0');
            }
        }
        LinkWire::SendBytes(line.link, &aa, 1, 1);
        QTest::qWait(2);
    }
    QVERIFY(ended);
    QVERIFY(text.contains("PARAGON FISKALNY\n"));
    QVERIFY2(text.contains("Chleb wiejski"), text.constData());
}

void TestSimulator::cacheDump() {
    SimHarness h(1);
    // Five cache packets give four record replies and then the last one.
    h.sim.SetCachePackets(5);
    Line line;
    QVERIFY(line.Open());
    SendOver(line.link, CacheDumpRequestFrame());
    QList<int> results;
    Reply reply;
    for (int r = ReplyRecord; r == ReplyRecord;) {
        reply = ReadReply(line.link, 265);
        results << (r = reply.result);
    }
    QCOMPARE(results, (QList<int>{1, 1, 1, 1, 2}));
    // The frame number sits in bytes 4-5, little-endian; the fifth frame is numbered 0x8005.
    QCOMPARE(uint16_t(uint8_t(reply.frame[4]) | uint8_t(reply.frame[5]) << 8), uint16_t(0x8005));
}

void TestSimulator::programmingIsKept() {
    SimHarness h(1);
    TestServices t;
    Choose(t.link, [](PortSettings& s) { s.port = 1; });
    // OpenRegisterPort returns 0 on success.
    QVERIFY(t.link.OpenRegisterPort(true) == 0);
    // Goods that name a group the register lacks are refused with error 9.
    GoodsFields g;
    g.number = 3;
    g.name = QStringLiteral("Cukier");
    g.group = 4;
    // The record goes into the work image first; SendStored then builds the frame from what is
    // stored for goods 3.
    WriteGoodsRecord(t.image, g);
    SendStored(t.link, t.image, RegisterTable::Goods, 0x8001, 3, 0);
    int code = 0;
    // The register's error number comes back through code.
    QCOMPARE(ReadAck(t.link, &code), int(AckRegisterError));
    QCOMPARE(code, 9);
    // With group 1, the same record is accepted and ends the exchange.
    g.group = 1;
    WriteGoodsRecord(t.image, g);
    SendStored(t.link, t.image, RegisterTable::Goods, 0x8001, 3, 0);
    QCOMPARE(ReadAck(t.link), int(AckAcceptedEnd));
    h.sim.WithState([](SimState& s) {
        QVERIFY(s.goods.Present(3));
        QCOMPARE(uint8_t(s.goods.Slot(3)[79]), uint8_t(24));  // never sold
    });
    // Deleting with another name: error 90; with the name: gone.
    SendOver(t.link, DeleteFrame(RegisterTable::Goods, 0x8001, 3, "Inny", 0));
    QCOMPARE(ReadAck(t.link, &code), int(AckRegisterError));
    QCOMPARE(code, 90);
    SendOver(t.link, DeleteFrame(RegisterTable::Goods, 0x8001, 3, "Cukier", 0));
    QCOMPARE(ReadAck(t.link), int(AckAcceptedEnd));
    h.sim.WithState([](SimState& s) { QVERIFY(!s.goods.Present(3)); });
    // The manager and group 1 are never deleted.
    SendOver(t.link, DeleteFrame(RegisterTable::Cashiers, 0x8001, 1, "Kierownik", 0));
    QCOMPARE(ReadAck(t.link, &code), int(AckRegisterError));
    QCOMPARE(code, 89);
}

void TestSimulator::addressAndOrder() {
    SimHarness h(1);
    // The simulated register answers only frames addressed to 3.
    h.sim.SetAddress(3);
    Line line;
    QVERIFY(line.Open());
    SendOver(line.link, QueryFrame(1, 0));
    // An empty read means the wait ran out with no answer.
    QCOMPARE(LinkWire::Read(line.link, 10).size(), 0);  // another address: silence
    SendOver(line.link, QueryFrame(3, 0));
    const QByteArray answer = LinkWire::Read(line.link, 10);
    QCOMPARE(answer.size(), 10);
    QCOMPARE(uint8_t(answer[6]), uint8_t('A'));
    // A series whose frame numbers fall is refused with status 2.
    line.link.SetAddress(3);
    TestServices t;
    Choose(t.link, [](PortSettings& s) { s.port = 1; });
    // The probing link lets go of the port before the services' link opens port 1.
    line.link.ClosePort();
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    t.link.SetAddress(3);
    // Frame number 5 is accepted; 2, lower than 5, is then out of order.
    SendStored(t.link, t.image, RegisterTable::Cashiers, 5, 1, 0);
    QCOMPARE(ReadAck(t.link), int(AckAccepted));
    SendStored(t.link, t.image, RegisterTable::Cashiers, 2, 1, 0);
    QCOMPARE(ReadAck(t.link), int(AckRejectedOrder));
}

void TestSimulator::runAfterFailedRun() {
    SimHarness h(1);
    TestServices t;
    Choose(t.link, [](PortSettings& s) { s.port = 1; });
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    // Cashiers 2 to 9 are put into the image as K2 to K9, so any of them can be sent.
    for (int n = 2; n <= 9; ++n)
        t.image.WriteBytesAt(kCashierTable.area.Offset(n), CashierRecord{uint8_t(n), QStringLiteral("K%1").arg(n)}.Encode());
    // A run numbered by row (3, 7, ...) that the register refuses at row 7 ends
    // without its last-flag frame.
    SendStored(t.link, t.image, RegisterTable::Cashiers, 3, 3, 0);
    QCOMPARE(ReadAck(t.link), int(AckAccepted));
    // After this fault, the next cashier frame, row 7, gets a register error.
    h.AddFault(QStringLiteral("K:1:error:18"));
    SendStored(t.link, t.image, RegisterTable::Cashiers, 7, 7, 0);
    QCOMPARE(ReadAck(t.link), int(AckRegisterError));
    // The next run starts at its first row's number, below the failed run's last.
    SendStored(t.link, t.image, RegisterTable::Cashiers, 5, 5, 0);
    QCOMPARE(ReadAck(t.link), int(AckAccepted));
    // LastFrameFlag on 9 closes the run, which is answered with AckAcceptedEnd.
    SendStored(t.link, t.image, RegisterTable::Cashiers, 9 | LastFrameFlag, 9, 0);
    QCOMPARE(ReadAck(t.link), int(AckAcceptedEnd));
    // A run whose frame was lost ends too.
    h.AddFault(QStringLiteral("K:1:noreply"));
    t.clock.timeoutDivisor = 10;
    SendStored(t.link, t.image, RegisterTable::Cashiers, 8, 8, 0);
    // The lost frame gets no answer at all.
    QCOMPARE(ReadAck(t.link), int(AckNoReply));
    // 2 follows the lost 8 and is still accepted, as the start of a new run.
    SendStored(t.link, t.image, RegisterTable::Cashiers, 2, 2, 0);
    QCOMPARE(ReadAck(t.link), int(AckAccepted));
    // Within one run a falling number is still out of order.
    SendStored(t.link, t.image, RegisterTable::Cashiers, 6, 6, 0);
    QCOMPARE(ReadAck(t.link), int(AckAccepted));
    SendStored(t.link, t.image, RegisterTable::Cashiers, 4, 4, 0);
    // 4 comes after 6 in the same run and is refused as out of order.
    QCOMPARE(ReadAck(t.link), int(AckRejectedOrder));
}

void TestSimulator::paperOutHoldsTheCommand() {
    SimHarness h(1);
    TestServices t;
    Choose(t.link, [](PortSettings& s) { s.port = 1; });
    QCOMPARE(t.link.OpenRegisterPort(true), 0);
    // Group 4 is written into the work image so that SendStored has a record to send.
    t.image.WriteBytesAt(kGroupTable.area.Offset(4), GroupRecord{4, QStringLiteral("Napoje")}.Encode());
    // The user says No: the register drops the command.
    h.AddFault(QStringLiteral("G:1:paperout"));
    // The paper-out question is answered from this queue: No here, Yes below.
    t.prompts.answers = {PromptAnswer::No};
    SendStored(t.link, t.image, RegisterTable::Groups, kSingleFrame, 4, 0);
    // With No, the command is dropped and AckPaperStopped is reported.
    QCOMPARE(ReadAck(t.link), int(AckPaperStopped));
    QTest::qWait(300);  // past the moment the paper would have come
    h.sim.WithState([](SimState& s) { QVERIFY(!s.groups.Present(4)); });
    // The user goes on: the register carries it out once paper is in.
    h.AddFault(QStringLiteral("G:1:paperout"));
    t.prompts.answers = {PromptAnswer::Yes};
    SendStored(t.link, t.image, RegisterTable::Groups, kSingleFrame, 4, 0);
    // With Yes, the same frame ends accepted and group 4 is stored.
    QCOMPARE(ReadAck(t.link), int(AckAcceptedEnd));
    h.sim.WithState([](SimState& s) { QVERIFY(s.groups.Present(4)); });
}

// Creates a QCoreApplication, without a GUI, and runs every test slot.
QTEST_GUILESS_MAIN(TestSimulator)
#include "test_simulator.moc"
