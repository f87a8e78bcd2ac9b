// Frames and exchanges over a real pseudo-terminal against the simulated register.
#include <QtTest>
#include <sys/resource.h>

#include "link/wire.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/registerlink.h"
#include "support/simharness.h"
#include "support/testsupport.h"

// Each test gets a fresh link, a simulated register on port 1 and a database image from init, and
// cleanup tears them down, so faults queued on the harness and prompts already shown never carry
// into the next test.
class TestFrames : public QObject {
    Q_OBJECT
private slots:
    // Builds, in order, the temporary environment, the simulated register, fresh prompts and
    // clock, a link built on those prompts and that clock, and a new database image.
    void init();
    // Deletes the link before the harness and closes the image before dropping the environment,
    // the reverse of the order init made them in.
    void cleanup();
    void controlFrameCheckByte();
    void checkByteOfEmptyPayloadAndBadLength();
    void commandFramesByteExact_data();
    void commandFramesByteExact();
    void nipLengthCheck();
    void recordBuildersRefuseEmptySlots();
    void seriesAcknowledgedFrameByFrame();
    void frameTakenAtTheLinesPace();
    void lastFrameAnsweredCompleteEvenWhenCancelled();
    void cancelEndsSeriesWithStatus4();
    void shortReplyIsNoCommunication();
    void damagedFrameLeavesAnswerToCaller();
    void emptyTableAndZeroSales();
    void registerErrorDuringDownload();
    void readAckResults_data();
    void readAckResults();
    void paperOutPrompt();
    void readAckWaitDifferences();

private:
    // Picks port 1 and opens it as the register port; the QCOMPARE fails the calling test if
    // opening does not return 0.
    void Open();
    // Owned by the fixture: created in init and deleted in cleanup, as are the harness and the
    // link.
    TempEnvironment* env_ = nullptr;
    SimHarness* harness_ = nullptr;
    // Reset by assignment in each init; tests read the texts it was shown and, where a prompt asks
    // a question, script the answers beforehand.
    ScriptedPrompts prompts_;
    // Reset in each init; tests shorten its waits through timeoutDivisor and read back the pauses
    // it recorded.
    VirtualClock clock_;
    RegisterLink* link_ = nullptr;
    // Kept as a member but recreated by init and closed by cleanup, so a goods record written in
    // one test is gone in the next.
    WorkImage image_;
};

void TestFrames::init() {
    env_ = new TempEnvironment;
    harness_ = new SimHarness(1);
    prompts_ = ScriptedPrompts();
    clock_ = VirtualClock();
    link_ = new RegisterLink(prompts_, clock_);
    CreateDatabaseImage(image_, 1, QStringLiteral("PLN"));
}

void TestFrames::cleanup() {
    delete link_;
    delete harness_;
    image_.Close();
    delete env_;
}

void TestFrames::Open() {
    Choose(*link_, [&](PortSettings& s) { s.port = 1; });
    QCOMPARE(link_->OpenRegisterPort(true), 0);
}

// The check byte is the XOR of every byte after the start byte up to the check slot. For this
// ten-byte frame, 01^0A^00^01^00^06^00 gives 0x0C, which then sits just before the end byte 03 in
// what the register receives.
void TestFrames::controlFrameCheckByte() {
    uint8_t f[10];
    PrepareFrame(f, 1, 10, 1, 6);
    // The frame's one payload byte; the check covers it, so it is set before the check is taken.
    f[7] = 0;
    QCOMPARE(FrameCrc8(f), uint8_t(0x0C));
    Open();
    QVERIFY(SendOver(*link_, ControlFrame(0).To(1)));
    // QTRY_COMPARE keeps polling, because the bytes reach the simulated register through the
    // pseudo-terminal some time after SendOver returns.
    QTRY_COMPARE(harness_->Received().value(0), Hex("02 01 0A 00 01 00 06 00 0C 03"));
}

// With no payload, the nine-byte frame's check slot at index 7 keeps the zero the buffer was
// filled with, and the check XORs only the address, length, word and command.
void TestFrames::checkByteOfEmptyPayloadAndBadLength() {
    uint8_t f[1024] = {};
    PrepareFrame(f, 0x11, 9, 0x0302, 0x44);
    // The length and the 0x0302 word both go out low byte first.
    QCOMPARE(QByteArray(reinterpret_cast<char*>(f), 9), Hex("02 11 09 00 02 03 44 00 03"));
    QCOMPARE(FrameCrc8(f), uint8_t(0x11 ^ 0x09 ^ 0x00 ^ 0x02 ^ 0x03 ^ 0x44));
    // A length field from outside never makes the check run past the buffer.
    uint8_t small[12] = {2, 1, 0xFF, 0xFF, 1, 0, 6, 0, 0, 0, 0, 0};
    // The length field claims 0xFFFF bytes, but the check stays inside the twelve bytes passed;
    // the zeros from index 7 on add nothing, leaving 1^FF^FF^1^6 = 6.
    QCOMPARE(FrameCrc8(small, sizeof small), uint8_t(1 ^ 0xFF ^ 0xFF ^ 1 ^ 6));
}

// Each row pairs a builder, picked by the number the test's switch reads, with the exact bytes the
// register must receive.
void TestFrames::commandFramesByteExact_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("goods table request") << 0 << Hex("02 01 0B 00 01 00 54 00 00 5F 03");
    QTest::newRow("clock 2005-03-07 14:05:09")
        << 1 << RegisterFrame(17, 0x8001, 'C', Hex("D5 07 03 07 0E 05 09 00"));
    QTest::newRow("cashier report for cashier 10") << 2 << RegisterFrame(12, 0x8001, 'k', Hex("0A 01 00"));
    QTest::newRow("quick sale Szybkie storno sends 3") << 3 << RegisterFrame(14, 0x8001, 'X', Hex("02 04 03 01 05"));
    QTest::newRow("NIP padded with zero bytes")
        << 4 << RegisterFrame(25, 0x8001, 'I', QByteArray("1234567000") + QByteArray(6, '\0'));
    QTest::newRow("group turnover Marzec-Maj 2024")
        << 5 << RegisterFrame(17, 0x8001, 0x05, Hex("03 E8 07 05 E8 07 01 74"));
    QTest::newRow("periodic monthly") << 6 << RegisterFrame(19, 0x8001, 'o', Hex("02 FF E8 07 0D FF FF FF FF FF"));
    QTest::newRow("sales report whole base")
        << 7 << RegisterFrame(16, 1, 's', Hex("01 01 00 D0 07 01 00"));
    QTest::newRow("electronic copy by numbers")
        << 8 << RegisterFrame(24, 0x8001, 0x01, Hex("02 01 00 01 00 00 00 D0 07 9F 86 01 00 01 02"));
    // The test moves both the link and the simulated register to address 3, yet the expected frame
    // is built like every other row, so this builder does not follow the link's address.
    QTest::newRow("sales clear always to address 1") << 9 << RegisterFrame(10, 0x8001, 0xCB, Hex("01"));
    // The builder is given a 21-character name, and only its first 16 characters reach the frame.
    QTest::newRow("delete cashier cuts the name to 16")
        << 10 << RegisterFrame(26, 1, '2', Hex("05") + QByteArray("ABCDEFGHIJKLMNOP"));
}

// SendOver must report success, and the first frame the simulated register took must equal the
// row's bytes exactly.
void TestFrames::commandFramesByteExact() {
    QFETCH(int, which);
    QFETCH(QByteArray, frame);
    Open();
    switch (which) {
        case 0: QVERIFY(SendOver(*link_, RequestFrame(1, 'T', 0).To(1))); break;
        case 1: QVERIFY(SendOver(*link_, ClockFrame(QDateTime(QDate(2005, 3, 7), QTime(14, 5, 9))))); break;
        case 2: QVERIFY(SendOver(*link_, CashierReportFrame(10, 1, 0))); break;
        case 3: QVERIFY(SendOver(*link_, QuickSaleKeysFrame(2, 4, 2, 1, 5))); break;
        case 4: QVERIFY(SendOver(*link_, NipFrame(QStringLiteral("1234567000")))); break;
        case 5: QVERIFY(SendOver(*link_, GroupTurnoverReportFrame(3, 2024, 5, 2024, true))); break;
        case 6: QVERIFY(SendOver(*link_, PeriodicReportMonthlyFrame(2, 2024, 13))); break;
        case 7: QVERIFY(SendOver(*link_, SalesReportForGoodsFrame(1, 1, 2000, 1, 0))); break;
        case 8:
            QVERIFY(SendOver(*link_, CopyReadFrame(2, CopyRangeByNumbers(1, 1, 2000, 99999, 1), 2)));
            break;
        case 9:
            link_->SetAddress(3);
            harness_->sim.SetAddress(3);
            QVERIFY(SendOver(*link_, SalesClearFrame()));
            break;
        case 10: QVERIFY(SendOver(*link_, DeleteFrame(RegisterTable::Cashiers, 1, 5, "ABCDEFGHIJKLMNOPQRSTU", 0))); break;
    }
    QTRY_COMPARE(harness_->Received().value(0), frame);
}

// A 17-digit NIP makes no frame at all; 16 digits fill the 16-byte field from byte 7 with no
// padding.
void TestFrames::nipLengthCheck() {
    Open();
    QVERIFY(!NipFrame(QStringLiteral("12345678901234567")));
    QVERIFY(SendOver(*link_, NipFrame(QStringLiteral("1234567890123456"))));
    QTRY_COMPARE(harness_->Received('I').size(), 1);
    QCOMPARE(harness_->Received('I')[0].mid(7, 16), QByteArray("1234567890123456"));
}

// Slots that are empty in a new image make no frame and send nothing. That is why only three
// frames arrive: the goods record once it is written, the cashier a new image already holds, and
// the VAT table.
void TestFrames::recordBuildersRefuseEmptySlots() {
    Open();
    QVERIFY(!SendStored(*link_, image_, RegisterTable::Goods, 0x8001, 1, 0));
    QVERIFY(!SendStored(*link_, image_, RegisterTable::Discounts, 0x8001, 1, 0));
    QVERIFY(!SendStored(*link_, image_, RegisterTable::Goods, 0x8001, 2001, 0));
    GoodsFields g;
    g.number = 1;
    g.name = QStringLiteral("Mleko");
    g.price = 250;
    WriteGoodsRecord(image_, g);
    QVERIFY(SendStored(*link_, image_, RegisterTable::Goods, 0x8001, 1, 1));
    QVERIFY(SendStored(*link_, image_, RegisterTable::Cashiers, 1, 1, 0));  // the manager of a new image
    QVERIFY(SendOver(*link_, VatRatesFrame(image_.ReadBytesAt(layout::kVatTable, layout::kVatTableSize), 0)));             // the VAT table is always sent
    QTRY_COMPARE(harness_->Received().size(), 3);
    const QByteArray goods = harness_->Received()[0];
    // The layout traced here: the command 'T' at byte 6, the record number 1 low byte first, then
    // 68 bytes copied straight from the image's slot, and byte 75 carrying SendStored's last
    // argument, which is 1 here.
    QCOMPARE(goods.size(), 78);
    QCOMPARE(goods.mid(6, 3), Hex("54 01 00"));
    QCOMPARE(goods.mid(7, 68), image_.ReadBytesAt(layout::kGoods.Offset(1), 68));
    QCOMPARE(goods.at(75), '\1');
    QCOMPARE(harness_->Received()[1].size(), 43);
    QCOMPARE(harness_->Received()[2].mid(7, 21), image_.ReadBytesAt(layout::kVatTable, 21));
}

// Three records come back one frame at a time. The link answers each with a control status, 0 for
// a record and 3 for the last, which ControlStatuses shows as 0, 0, 3.
void TestFrames::seriesAcknowledgedFrameByFrame() {
    harness_->sim.WithState([](SimState& s) {
        for (int n : {3, 7, 2000}) s.goods.Set(n, RegisterGoods(n, QStringLiteral("T%1").arg(n), 'A', n, "1", 1));
    });
    Open();
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    QList<int> results;
    QList<int> numbers;
    // The loop runs while the reply is a record, so it stops after the first reply that is not
    // one, ReplyLast here.
    for (int r = ReplyRecord; r == ReplyRecord;) {
        const Reply reply = ReadReply(*link_, 91);
        r = reply.result;
        results << r;
        // Bytes 7 and 8 hold the record number low byte first, giving 3, 7 and 2000.
        numbers << (uint8_t(reply.frame[7]) | uint8_t(reply.frame[8]) << 8);
    }
    QCOMPARE(results, (QList<int>{ReplyRecord, ReplyRecord, ReplyLast}));
    QCOMPARE(numbers, (QList<int>{3, 7, 2000}));
    QTRY_COMPARE(harness_->ControlStatuses(), (QList<int>{0, 0, 3}));
    QVERIFY(prompts_.Texts().isEmpty());
}

// The reading thread's voluntary context switches: each is a wake-up.
long WakeUps() {
    // getrusage with RUSAGE_THREAD covers only the calling thread, and ru_nvcsw counts the times
    // it gave up the processor to wait, so the difference taken around a read counts that read's
    // sleeps.
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// A frame on its way is slept through, not polled byte by byte nor header and
// body apart: a wake-up for its first byte, a sleep, its length word, a sleep
// and its last byte. A status frame shorter than the record asked for is taken when it
// ends, and a frame already waiting is taken at once whatever the line's speed.
void TestFrames::frameTakenAtTheLinesPace() {
    // Forty records at 9600 baud give enough frames to average out a timer that now and then ends
    // late.
    constexpr int kFrames = 40;
    harness_->sim.WithState([](SimState& s) {
        for (int n = 1; n <= kFrames; ++n) s.goods.Set(n, RegisterGoods(n, QStringLiteral("T%1").arg(n), 'A', n, "1", 1));
    });
    Choose(*link_, [&](PortSettings& s) {
        s.port = 1;
        s.baud = 9600;
    });
    QCOMPARE(link_->OpenRegisterPort(true), 0);
    harness_->sim.SetBaud(9600);
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    long wakeUps = 0;
    int frames = 0;
    // frames counts every reply read, the last one included, so it must come to exactly 40.
    for (int r = ReplyRecord; r == ReplyRecord; ++frames) {
        const long before = WakeUps();
        r = ReadReply(*link_, 91).result;
        wakeUps += WakeUps() - before;
    }
    QCOMPARE(frames, kFrames);
    // A timer's late end can add or save one now and then; six a frame when
    // header and body were apart.
    QVERIFY2(wakeUps <= kFrames * 5 + kFrames / 2, qPrintable(QString::number(double(wakeUps) / kFrames)));

    // An empty table's answer is 10 bytes (10 ms at 9600), a record 91 (95 ms).
    harness_->sim.WithState([](SimState& s) {
        for (int n = 1; n <= kFrames; ++n) s.goods.Clear(n);
    });
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    QElapsedTimer t;
    t.start();
    QCOMPARE(ReadReply(*link_, 91).result, int(ReplyStop));
    QVERIFY2(t.elapsed() < 60, qPrintable(QString::number(t.elapsed())));

    // Unpaced, a whole frame is waiting at once; a line said to run at 300
    // baud would sleep 3 s if the read slept for bytes already there.
    harness_->sim.SetBaud(0);
    harness_->sim.WithState([](SimState& s) { s.goods.Set(5, RegisterGoods(5, "A", 'A', 1, "1", 1)); });
    link_->ClosePort();
    Choose(*link_, [&](PortSettings& s) { s.baud = 300; });
    QCOMPARE(link_->OpenRegisterPort(true), 0);
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    // Gives the whole frame time to arrive before the timer starts.
    QTest::qWait(50);
    t.restart();
    QCOMPARE(ReadReply(*link_, 91).result, int(ReplyLast));
    QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
}

// Cancel is requested before the series starts. The only record is also the last, and it still
// gets status 3, not the cancelling 4.
void TestFrames::lastFrameAnsweredCompleteEvenWhenCancelled() {
    harness_->sim.WithState([](SimState& s) { s.goods.Set(5, RegisterGoods(5, "A", 'A', 1, "1", 1)); });
    Open();
    link_->RequestCancel();
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    QCOMPARE(ReadReply(*link_, 91).result, int(ReplyLast));
    QTRY_COMPARE(harness_->ControlStatuses(), QList<int>{3});
}

// A cancel after the first of five records makes the next reply ReplyLast and its answer status 4,
// after which the register sends nothing more.
void TestFrames::cancelEndsSeriesWithStatus4() {
    harness_->sim.WithState([](SimState& s) {
        for (int n = 1; n <= 5; ++n) s.goods.Set(n, RegisterGoods(n, QStringLiteral("T%1").arg(n), 'A', 1, "1", 1));
    });
    Open();
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    QCOMPARE(ReadReply(*link_, 91).result, int(ReplyRecord));
    link_->RequestCancel();
    QCOMPARE(ReadReply(*link_, 91).result, int(ReplyLast));
    QTRY_COMPARE(harness_->ControlStatuses(), (QList<int>{0, 4}));
    QTest::qWait(100);
    QCOMPARE(link_->BytesWaiting(), 0);  // the register sent nothing more
}

// The first record is truncated. With waits shortened tenfold, the read gives up, shows the
// silence text once and sends no control status back.
void TestFrames::shortReplyIsNoCommunication() {
    harness_->sim.WithState([](SimState& s) { s.goods.Set(1, RegisterGoods(1, "A", 'A', 1, "1", 1)); });
    harness_->AddFault(QStringLiteral("T:1:truncate:1"));
    clock_.timeoutDivisor = 10;
    Open();
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    QCOMPARE(ReadReply(*link_, 91).result, int(ReplyStop));
    QCOMPARE(prompts_.Texts(), QStringList{SilenceText(QStringLiteral("Brak komunikacji."))});
    QTest::qWait(100);
    QCOMPARE(harness_->ControlStatuses(), QList<int>{});  // nothing sent back
}

// A damaged check byte is reported with both values, but the read answers nothing itself; the
// register sees status 1 only once the caller sends ControlRejected.
void TestFrames::damagedFrameLeavesAnswerToCaller() {
    harness_->sim.WithState([](SimState& s) { s.goods.Set(1, RegisterGoods(1, "A", 'A', 1, "1", 1)); });
    harness_->AddFault(QStringLiteral("T:1:damage"));
    Open();
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    const Reply reply = ReadReply(*link_, 91);
    QCOMPARE(reply.result, int(ReplyBadCrc));
    const auto* rx = reinterpret_cast<const uint8_t*>(reply.frame.constData());
    // In the 91-byte record, the received check byte sits at index 89, just before the end byte,
    // and the sized FrameCrc8 recomputes it from the frame as read.
    const uint8_t received = rx[89];
    const uint8_t computed = FrameCrc8(rx, int(reply.frame.size()));
    // One fault, one message.
    QCOMPARE(prompts_.Texts(),
             QStringList{QStringLiteral("Błąd CRC!\nCRC kasy: %1 CRC PC: %2").arg(received).arg(computed)});
    QTest::qWait(100);
    QCOMPARE(harness_->ControlStatuses(), QList<int>{});
    SendOver(*link_, ControlFrame(ControlRejected).To(1));
    QTRY_COMPARE(harness_->ControlStatuses(), QList<int>{1});
}

// Both empty answers end the read with ReplyStop, and each shows its own prompt: first the empty
// goods table, then zero sales for the 62-byte sales read.
void TestFrames::emptyTableAndZeroSales() {
    Open();
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    QCOMPARE(ReadReply(*link_, 91).result, int(ReplyStop));
    SendOver(*link_, RequestFrame(0x8001, 'X', 0).To(1));
    QCOMPARE(ReadReply(*link_, 62).result, int(ReplyStop));
    QCOMPARE(prompts_.Texts(), (QStringList{QStringLiteral("Pusta baza."), QStringLiteral("Zerowa wartość sprzedaży.")}));
}

// An error frame is shorter than a 91-byte record, so a read that waited for the full record
// length would break the 500 ms bound.
void TestFrames::registerErrorDuringDownload() {
    harness_->sim.WithState([](SimState& s) { s.goods.Set(1, RegisterGoods(1, "A", 'A', 1, "1", 1)); });
    harness_->AddFault(QStringLiteral("T:1:error:20"));
    Open();
    QElapsedTimer t;
    t.start();
    SendOver(*link_, RequestFrame(1, 'T', 0).To(1));
    QCOMPARE(ReadReply(*link_, 91).result, int(ReplyStop));
    QVERIFY2(t.elapsed() < 500, "an error frame is taken the moment it is complete");
    QCOMPARE(prompts_.Texts(), QStringList{QStringLiteral(
        "Błąd 20: Zła wartość pola „Wykonywanie raportów niezerujących” (dozwolone 0 lub 1)")});
}

// Each fault string names the command letter, the frame number, the fault and its argument, as the
// harness reads them.
void TestFrames::readAckResults_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("then");  // a second ReadAck, as callers do after busy; -1 none
    QTest::newRow("accepted (status 3 after the last frame)") << "" << int(AckAcceptedEnd) << -1;
    QTest::newRow("busy, then accepted") << "C:1:busy" << int(AckBusy) << int(AckAcceptedEnd);
    QTest::newRow("busy twice") << "C:1:busy:2" << int(AckBusy) << int(AckBusy);
    QTest::newRow("register error") << "C:1:error:61" << int(AckRegisterError) << -1;
    QTest::newRow("frame rejected") << "C:1:ack:1" << int(AckRejectedFrame) << -1;
    QTest::newRow("out of order") << "C:1:ack:2" << int(AckRejectedOrder) << -1;
    // A status the link does not know counts as no reply, and a damaged acceptance or a damaged
    // error frame counts as damaged, never as accepted or refused.
    QTest::newRow("unknown answer") << "C:1:status:32" << int(AckNoReply) << -1;
    QTest::newRow("a damaged acceptance is no acceptance") << "C:1:damage" << int(AckDamaged) << -1;
    QTest::newRow("a damaged error frame is no refusal") << "C:1:baderror:61" << int(AckDamaged) << -1;
    QTest::newRow("no answer") << "C:1:noreply" << int(AckNoReply) << -1;
}

// Waits are cut to a fifth so the no-reply rows end quickly, and none of these rows may show a
// prompt.
void TestFrames::readAckResults() {
    QFETCH(QString, fault);
    QFETCH(int, result);
    QFETCH(int, then);
    if (!fault.isEmpty()) harness_->AddFault(fault);
    clock_.timeoutDivisor = 5;
    Open();
    SendOver(*link_, ClockFrame(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5))));
    int code = 0;
    QCOMPARE(ReadAck(*link_, &code), result);
    // For a register error, the code comes out through the pointer, 61 here, and the whole error
    // frame must be consumed.
    if (result == AckRegisterError) {
        QCOMPARE(code, 61);
        QTest::qWait(50);
        QCOMPARE(link_->BytesWaiting(), 0);  // the eleventh byte was read too
    }
    if (then >= 0) QCOMPARE(ReadAck(*link_), then);
    QVERIFY(prompts_.Texts().isEmpty());
}

// Two paper-out faults hit the cashier frames. Yes lets the first exchange end accepted; No ends
// the second with AckPaperStopped, a second prompt, and status 4 to the register, which then drops
// its answer.
void TestFrames::paperOutPrompt() {
    harness_->AddFault(QStringLiteral("K:1:paperout"));
    harness_->AddFault(QStringLiteral("K:2:paperout"));
    Open();
    prompts_.answers = {PromptAnswer::Yes};
    SendStored(*link_, image_, RegisterTable::Cashiers, 1, 1, 0);
    QCOMPARE(ReadAck(*link_), int(AckAccepted));
    QCOMPARE(prompts_.shown.value(0).text, QStringLiteral("Brak papieru! Kontynuować?"));
    QCOMPARE(prompts_.shown.value(0).title, QStringLiteral("UWAGA!"));

    prompts_.Clear();
    prompts_.answers = {PromptAnswer::No};
    SendStored(*link_, image_, RegisterTable::Cashiers, 2, 1, 0);
    QCOMPARE(ReadAck(*link_), int(AckPaperStopped));
    QCOMPARE(prompts_.Texts(), (QStringList{QStringLiteral("Brak papieru! Kontynuować?"),
                                            QStringLiteral("Komunikacja przerwana przez użytkownika.")}));
    QTRY_COMPARE(harness_->ControlStatuses(), QList<int>{4});
    QTest::qWait(300);
    QCOMPARE(link_->BytesWaiting(), 0);  // the register dropped its answer
}

// ReadAckWait waits through paper out and printing until the register answers, and, unlike ReadAck
// in the register-error row above, it shows a register error itself.
void TestFrames::readAckWaitDifferences() {
    Open();
    // Paper out, the user goes on, the register then accepts: the acceptance
    // is the outcome, not a lost answer.
    harness_->AddFault(QStringLiteral("h:1:paperout"));
    prompts_.answers = {PromptAnswer::Yes};
    SendOver(*link_, QuickKeysReportFrame());
    QCOMPARE(ReadAckWait(*link_), int(AckAccepted));
    // A register that prints the report first and answers 1.5 s after "Tak":
    // its answer is awaited, never told as lost.
    harness_->AddFault(QStringLiteral("h:1:paperout:1500"));
    prompts_.answers = {PromptAnswer::Yes};
    SendOver(*link_, QuickKeysReportFrame());
    QCOMPARE(ReadAckWait(*link_), int(AckAccepted));
    // Busy printing: waits in 200 ms steps until the register accepts.
    harness_->AddFault(QStringLiteral("h:1:printing"));
    SendOver(*link_, QuickKeysReportFrame());
    QCOMPARE(ReadAckWait(*link_), int(AckAcceptedEnd));
    // The recorded pauses show that the printing state was polled in 200 ms steps.
    QVERIFY(clock_.pauses.contains(200));
    // A register error is shown by the reader, and its frame is read whole:
    // a byte left behind would shift the next exchange's answer.
    prompts_.Clear();
    harness_->AddFault(QStringLiteral("h:1:error:9"));
    SendOver(*link_, QuickKeysReportFrame());
    QCOMPARE(ReadAckWait(*link_), int(AckRegisterError));
    QCOMPARE(prompts_.Texts(), QStringList{RefusalText(9)});
    QTest::qWait(50);
    QCOMPARE(link_->BytesWaiting(), 0);
}

QTEST_GUILESS_MAIN(TestFrames)
#include "test_frames.moc"
