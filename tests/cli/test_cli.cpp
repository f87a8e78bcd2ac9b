// zelk-tuvo-cli run as a script runs it: a subprocess against the simulated
// register on a pseudo-terminal, judged by its exit code, its output, the files
// it leaves and the frames the register received.
#include <QtTest>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <sys/file.h>

#include "common/text.h"
#include "history/saleshistory.h"
#include "link/transferlog.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/portpath.h"
#include "link/registererrors.h"
#include "shell/databasefile.h"
#include "simstate.h"
#include "support/serialserver.h"
#include "support/simharness.h"

namespace {

struct Run {
    int code = -1;
    QString out, err;
};

Run Cli(const QStringList& arguments, const std::function<void(QProcess&)>& during = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setProgram(QStringLiteral(CLI_EXECUTABLE));
    p.setArguments(arguments);
    p.start();
    if (!p.waitForStarted()) return {};
    if (during) during(p);
    if (!p.waitForFinished(60000)) p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int GoodsNumber(const QByteArray& frame) { return uint8_t(frame[7]) | uint8_t(frame[8]) << 8; }
int FrameNumber(const QByteArray& frame) { return uint8_t(frame[4]) | uint8_t(frame[5]) << 8; }

// A database file edited as the program edits it: through a working image.
void EditDatabase(const QString& path, const std::function<void(WorkImage&)>& edit) {
    QString error;
    const LoadedDatabase db = ReadDatabaseFile(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTemporaryDir dir;
    WorkImage image;
    QVERIFY(ReplaceWorkingImage(image, dir.filePath(QStringLiteral("edit.bdt")), db.image));
    edit(image);
    QCOMPARE(WriteDatabaseFile(image, path), SaveResult::Saved);
}

}  // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wrongUseSendsNothing_data();
    void wrongUseSendsNothing();
    void findsTwoRegisters();
    void infoAsJson();
    void failureAsJsonAndItsOwnCode();
    void serviceWithoutHome();
    void salesWrittenThenCleared();
    void historyWithoutItsModule();
    void salesNotWholeClearNothing_data();
    void salesNotWholeClearNothing();
    void backupThenOnlyChangedGoodsSent();
    void wholeBackupRestored();
    void refusedRecordNamed_data();
    void refusedRecordNamed();
    void interruptStopsAfterTheRecordInHand();
    void secondInterruptLeavesAtOnceAndTidy();
    void csvExchangeAllOrNothing();
    void reportChecksAndClock();
    void sameBytesOverTheNetwork();
    void networkServerGoneMidSeries();
    void allRegistersNearAndFar();
    void allRegistersStopTogether();

private:
    // A database file of twenty goods the register lacks, each answered slowly.
    QString SlowProgramming();
    QTemporaryDir* dir_ = nullptr;
    SimHarness* h_ = nullptr;
    QString Path(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
};

void TestCli::init() {
    dir_ = new QTemporaryDir;
    // The program's folder (settings, sales history) of every run.
    qputenv("TUVO_WORK_DIR", QFile::encodeName(dir_->filePath(QStringLiteral("ZelkTuvo"))));
    h_ = new SimHarness(1);
}

void TestCli::cleanup() {
    delete h_;
    delete dir_;
}

void TestCli::wrongUseSendsNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("told");
    QTest::newRow("no command") << QStringList{} << "Usage: zelk-tuvo-cli COMMAND";
    QTest::newRow("unknown command") << QStringList{"sell"} << "no command 'sell'";
    QTest::newRow("unknown option") << QStringList{"info", "--port", "1", "--colour"} << "Unknown option 'colour'";
    QTest::newRow("sales without file") << QStringList{"sales", "--port", "1"} << "sales needs --csv";
    QTest::newRow("address out of range") << QStringList{"info", "--port", "1", "--address", "10"}
                                          << "--address: a register address is 1-9.";
    QTest::newRow("port out of range") << QStringList{"info", "--port", "0"} << "--port: a COM number is 1-99.";
    QTest::newRow("unknown table") << QStringList{"backup", "--port", "1", "--out", "x.zkf", "--tables", "goods,food"}
                                   << "--tables: no table 'food' here";
    QTest::newRow("goods without their tables")
        << QStringList{"backup", "--port", "1", "--out", "x.zkf", "--tables", "goods"}
        << "Baza towarów jest powiązana z bazą stawek PTU, opakowań oraz grup towarowych.";
    QTest::newRow("vat with changed-only")
        << QStringList{"program", "--port", "1", "--db", "x.zkf", "--changed-only", "--tables", "vat"}
        << "--tables: no table 'vat' here";
    QTest::newRow("report numbers reversed")
        << QStringList{"report", "periodic", "--port", "1", "--first", "5", "--last", "2"}
        << "Raport końcowy musi mieć większy numer niż raport początkowy";
    QTest::newRow("goods numbers outside") << QStringList{"report", "sales", "--port", "1", "--first", "0", "--last", "3"}
                                           << "Numery towarów muszą zawierać się w przedziale 1-2000";
    QTest::newRow("zeroing where there is none") << QStringList{"report", "vat-rates", "--port", "1", "--zeroing"}
                                                 << "--zeroing: this report has no zeroing.";
    QTest::newRow("clock without --now") << QStringList{"clock", "--port", "1"} << "clock needs --now";
    QTest::newRow("history parameter the driver does not take")
        << QStringList{"sales", "--port", "1", "--csv", "x.csv", "--history", "postgresql://kasa@serwer/h?sslmod=require"}
        << "--history: no parameter sslmod here";
    QTest::newRow("network port without a port number")
        << QStringList{"info", "--port", "tcp://kasa.sklep.lan"} << "--port: a network port is tcp://HOST:PORT";
}

void TestCli::wrongUseSendsNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, told);
    const Run r = Cli(arguments);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(told), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(h_->Received().isEmpty());
}

void TestCli::findsTwoRegisters() {
    SimHarness second(*h_, 2);
    second.sim.WithState([](SimState& s) {
        s.uniqueNumber = "ZTV000777777";
        s.softwareVersion = 107;
    });
    const Run text = Cli({"find", "--address", "1"});
    QCOMPARE(text.code, 0);
    QCOMPARE(text.out, QStringLiteral("COM 1\taddress 1\tunique number ZTV000123456\tsoftware 1,05\n"
                                      "COM 2\taddress 1\tunique number ZTV000777777\tsoftware 1,07\n"));
    const Run json = Cli({"find", "--address", "1", "--json"});
    QCOMPARE(json.code, 0);
    QCOMPARE(json.out, QStringLiteral("{\"registers\":[{\"address\":1,\"device\":\"%1/COM1\",\"port\":\"COM 1\","
                                      "\"softwareVersion\":\"1,05\",\"uniqueNumber\":\"ZTV000123456\"},"
                                      "{\"address\":1,\"device\":\"%1/COM2\",\"port\":\"COM 2\","
                                      "\"softwareVersion\":\"1,07\",\"uniqueNumber\":\"ZTV000777777\"}]}\n")
                           .arg(h_->PortsDir()));
    // A port given as a device path is that device.
    const Run path = Cli({"find", "--port", second.PortsDir() + QStringLiteral("/COM2"), "--address", "1"});
    QCOMPARE(path.code, 0);
    QCOMPARE(path.out, second.PortsDir() + QStringLiteral("/COM2\taddress 1\tunique number ZTV000777777\tsoftware 1,07\n"));
    // Nobody at the address: nothing found says so.
    const Run none = Cli({"find", "--port", "1", "--address", "4", "--json"});
    QCOMPARE(none.code, 2);
    QCOMPARE(none.out, QStringLiteral("{\"error\":{\"exitCode\":2,\"message\":\"Nie wykryto żadnej kasy podłączonej do "
                                      "tego komputera.\",\"registerErrorCode\":null},\"registers\":[]}\n"));
    QVERIFY(none.err.contains(QStringLiteral("Nie wykryto żadnej kasy")));
}

void TestCli::infoAsJson() {
    h_->sim.WithState([](SimState& s) { s.softwareVersion = 150; });
    const Run r = Cli({"info", "--port", "1", "--json"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out,
             QStringLiteral(
                 "{\"address\":1,\"port\":\"COM 1\",\"values\":{\"cashierLoggedIn\":\"\",\"currencyChangeDate\":"
                 "\"brak\",\"currencyChangePlanned\":\"NIE\",\"dailyReportNumber\":\"0\",\"dailyReportTime\":\"21:05   "
                 "30-11-2026\",\"eCopyCardSize\":\"2048\",\"eCopyMedium\":\"1\",\"fiscalMemorySignature\":\"4711\","
                 "\"headerProgrammed\":\"NIE\",\"lastFiscalWrite\":\"30-11-2026\",\"memoryState\":\"OTWARTA\",\"mode\":"
                 "\"FISKALNY\",\"newRecordCurrency\":\"\",\"nip\":\"5260001246\",\"portComA\":\"Komputer PC\","
                 "\"portComB\":\"Skaner\",\"portUsb\":\"Komputer PC\",\"programMemory\":\"TUVO-01.05\",\"ramResets\":\"0\","
                 "\"receiptsSinceDaily\":\"0\",\"receiptsSinceFiscalization\":\"0\",\"recordCurrency\":\"PLN\","
                 "\"recordCurrencyDate\":\"08:00   2-1-2024\",\"registerNumber\":\"1\",\"saleStarted\":\"NIE\","
                 "\"serviceMode\":\"NIE\",\"softwareVersion\":\"1,50\",\"uniqueNumber\":\"ZTV000123456\","
                 "\"vatRateWrites\":\"0\"}}\n"));
    const Run text = Cli({"info", "--port", "1"});
    QCOMPARE(text.code, 0);
    QVERIFY(text.out.startsWith(QStringLiteral("Kasa\n  Wersja oprogramowania: 1,50\n")));
    QVERIFY(!text.out.contains(QStringLiteral("Zmiana waluty")));  // none planned
    // No register on the line.
    h_->Pause();
    const Run silent = Cli({"info", "--port", "1"});
    QCOMPARE(silent.code, 2);
    QCOMPARE(silent.err, SilenceText() + QLatin1Char('\n'));
    h_->Resume();
}

void TestCli::failureAsJsonAndItsOwnCode() {
    // A refusal: the register's own code in the error object.
    h_->AddFault(QStringLiteral("C:1:error:86"));
    const Run refused = Cli({"clock", "--port", "1", "--now", "--json"});
    QCOMPARE(refused.code, 3);
    const QJsonObject error = QJsonDocument::fromJson(refused.out.toUtf8()).object().value(QStringLiteral("error")).toObject();
    QCOMPARE(error.value(QStringLiteral("exitCode")).toInt(), 3);
    QCOMPARE(error.value(QStringLiteral("registerErrorCode")).toInt(), 86);
    QVERIFY2(error.value(QStringLiteral("message")).toString().contains(RegisterErrorText(86)), qPrintable(refused.out));
    // A port another program holds is not a register that does not answer.
    QFile device(ComPortPath(1));
    QVERIFY(device.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    QCOMPARE(::flock(device.handle(), LOCK_EX | LOCK_NB), 0);
    const Run held = Cli({"info", "--port", "1", "--json", "--quiet"});
    QCOMPARE(held.code, 8);
    const QJsonObject heldError = QJsonDocument::fromJson(held.out.toUtf8()).object().value(QStringLiteral("error")).toObject();
    QCOMPARE(heldError.value(QStringLiteral("message")).toString(),
             QStringLiteral("Nie mogę otworzyć portu COM1: port jest zajęty przez inny program."));
    QVERIFY(heldError.value(QStringLiteral("registerErrorCode")).isNull());
}

void TestCli::serviceWithoutHome() {
    // A system unit without User= has no HOME, one with DynamicUser= has "/":
    // nothing is made at the root of the file system.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TUVO_WORK_DIR"));
    env.remove(QStringLiteral("STATE_DIRECTORY"));
    for (const char* home : {"", "/"}) {
        if (*home) env.insert(QStringLiteral("HOME"), QString::fromLatin1(home));
        else env.remove(QStringLiteral("HOME"));
        const Run r = Cli({"info", "--port", "1"}, {}, env);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("HOME is not set (or is /)")), qPrintable(r.err));
        QVERIFY(h_->Received().isEmpty());
    }
    // The service's own folder holds the transfer log and finds kasy.ini in its configuration folder.
    QDir().mkpath(Path("etc"));
    QFile registers(Path("etc/kasy.ini"));
    QVERIFY(registers.open(QIODevice::WriteOnly));
    registers.write("[Sklep]\nPort=1\n");
    registers.close();
    env.insert(QStringLiteral("STATE_DIRECTORY"), Path("state"));
    env.insert(QStringLiteral("CONFIGURATION_DIRECTORY"), Path("etc"));
    QDir().mkpath(Path("state"));
    const Run r = Cli({"info", "--register", "Sklep"}, {}, env);
    QCOMPARE(r.code, 0);
    QVERIFY(QFileInfo(Path("state/dziennik")).exists());
}

// The history's database is a module beside the program: a program copied
// away from it says why it cannot open a history instead of failing blindly.
void TestCli::historyWithoutItsModule() {
    QDir().mkpath(Path("bin"));
    const QString copy = Path("bin/zelk-tuvo-cli");
    QVERIFY(QFile::copy(QStringLiteral(CLI_EXECUTABLE), copy));
    const QString file = Path("historia.sqlite");
    QFile(file).open(QIODevice::WriteOnly);
    QProcess p;
    p.start(copy, {QStringLiteral("history"), QStringLiteral("sums"), QStringLiteral("--history"), file});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 6);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.startsWith(QStringLiteral("zelk-tuvo-cli: Nie można otworzyć historii sprzedaży (%1): ").arg(file)) &&
                 err.contains(QStringLiteral("zelk-tuvo-history.so")),
             qPrintable(err));
    QCOMPARE(QFileInfo(file).size(), 0);
}

void TestCli::salesWrittenThenCleared() {
    h_->sim.WithState([](SimState& s) {
        s.goods.Set(12, RegisterGoods(12, QStringLiteral("Żółw z czekolady"), 'A', 500, "1", 1, 25000, 1999));
        s.goods.Set(13, RegisterGoods(13, QStringLiteral("Bez sprzedaży"), 'B', 100, "2", 1));
        s.goods.Set(2000, RegisterGoods(2000, QStringLiteral("Ostatni"), 'C', 100, "3", 1, 5, 1));
    });
    const QString csv = Path("sprzedaz.csv");
    const Run r = Cli({"sales", "--port", "1", "--csv", csv, "--clear", "--json"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("{\"cleared\":true,\"file\":\"%1\",\"history\":\"stored\",\"records\":2}\n").arg(csv));
    {
        const auto history = SalesHistory::At(HistoryLocation{Path("ZelkTuvo/historia.sqlite"), {}});
        QVERIFY(history->Open());
        QCOMPARE(history->LatestRecords(QStringLiteral("ZTV000123456")).size(), 2);
    }
    QCOMPARE(FileBytes(csv), ToCp1250(QStringLiteral("Numer;Nazwa;PTU;Ilość;Wartość;\n"
                                                     "12;Żółw z czekolady;A;2,5000;19,99\n"
                                                     "2000;Ostatni;C;0,0005;0,01\n")));
    QCOMPARE(h_->Received(0xCB).size(), 1);
    // The history tells scripts what sold, in the register's own units, and
    // that the download was cleared.
    const QDate today = QDate::currentDate();
    const Run sums = Cli({"history", "sums", "--json", "--register", "ZTV000123456"});
    QCOMPARE(sums.code, 0);
    QCOMPARE(sums.out, QStringLiteral("{\"from\":\"%1\",\"goods\":[{\"name\":\"Żółw z czekolady\",\"number\":12,"
                                      "\"quantity\":25000,\"register\":\"ZTV000123456\",\"value\":1999,\"vat\":\"A\"},"
                                      "{\"name\":\"Ostatni\",\"number\":2000,\"quantity\":5,\"register\":"
                                      "\"ZTV000123456\",\"value\":1,\"vat\":\"C\"}],\"registers\":[\"ZTV000123456\"],"
                                      "\"to\":\"%2\"}\n")
                           .arg(QDate(today.year(), today.month(), 1).toString(Qt::ISODate), today.toString(Qt::ISODate)));
    const Run downloads = Cli({"history", "downloads", "--json"});
    QCOMPARE(downloads.code, 0);
    QVERIFY2(downloads.out.contains(QStringLiteral("\"cleared\":true,\"goods\":2,")), qPrintable(downloads.out));
    const Run wrong = Cli({"history", "sums", "--from", "1.12.2026"});
    QCOMPARE(wrong.code, 1);
    QCOMPARE(wrong.err, QStringLiteral("zelk-tuvo-cli: --from: a day is written YYYY-MM-DD.\n"));
    // A password on the command line is for every user's ps: refused, with where to keep it.
    const Run secret = Cli({"sales", "--port", "1", "--csv", Path("x.csv"), "--history",
                            "postgresql://sklep:tajne@serwer/historia"});
    QCOMPARE(secret.code, 1);
    QVERIFY2(secret.err.contains(QStringLiteral("~/.pgpass")) && !secret.err.contains(QStringLiteral("tajne")),
             qPrintable(secret.err));
    QVERIFY(!QFileInfo::exists(Path("x.csv")));
    const Run typo = Cli({"history", "sums", "--history", Path("histroia.sqlite")});
    QCOMPARE(typo.code, 6);
    QCOMPARE(typo.err, QStringLiteral("zelk-tuvo-cli: no sales history at %1.\n").arg(Path("histroia.sqlite")));
    QVERIFY(!QFileInfo::exists(Path("histroia.sqlite")));
    // Two runs making one file at once: one makes it, the other says it is there.
    Run second;
    const Run first = Cli({"history", "sums", "--csv", Path("razem.csv")},
                          [&](QProcess&) { second = Cli({"history", "sums", "--csv", Path("razem.csv")}); });
    QCOMPARE(QList<int>({first.code, second.code}).count(0), 1);
    QCOMPARE(QList<int>({first.code, second.code}).count(4), 1);
    QVERIFY(FileBytes(Path("razem.csv")).startsWith("Kasa;Numer;"));
    // A device is never written, --force or not, and nothing is read or cleared for it.
    const int requests = h_->Received().size();
    const Run device = Cli({"sales", "--port", "1", "--csv", "/dev/null", "--force", "--clear"});
    QCOMPARE(device.code, 4);
    QCOMPARE(device.err, QStringLiteral("zelk-tuvo-cli: /dev/null is not a regular file; nothing is written there.\n"));
    QCOMPARE(h_->Received().size(), requests);
    // The register has nothing left to report: a result, not a message for cron's mail.
    const Run again = Cli({"sales", "--port", "1", "--csv", Path("po.csv")});
    QCOMPARE(again.code, 0);
    QCOMPARE(again.err, QString());
    QCOMPARE(again.out, QStringLiteral("0 goods written to %1\n").arg(Path("po.csv")));
    QCOMPARE(FileBytes(Path("po.csv")), ToCp1250(QStringLiteral("Numer;Nazwa;PTU;Ilość;Wartość;\n")));
    // The earlier file is never replaced unasked.
    const Run twice = Cli({"sales", "--port", "1", "--csv", csv});
    QCOMPARE(twice.code, 4);
    QCOMPARE(twice.err, QStringLiteral("zelk-tuvo-cli: %1 already exists; give --force to replace it.\n").arg(csv));
    QVERIFY(FileBytes(csv).contains("Ostatni"));
}

void TestCli::salesNotWholeClearNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("unwritable");
    QTest::addColumn<int>("code");
    QTest::newRow("damaged frame") << "X:2:damage" << false << 2;
    QTest::newRow("register falls silent") << "X:2:noreply" << false << 2;
    QTest::newRow("file cannot be written") << QString() << true << 4;
    QTest::newRow("history cannot be written") << QStringLiteral("history") << false << 9;
    QTest::newRow("history cannot be written, no clearing asked") << QStringLiteral("history-only") << false << 9;
}

void TestCli::salesNotWholeClearNothing() {
    QFETCH(QString, fault);
    QFETCH(bool, unwritable);
    QFETCH(int, code);
    h_->sim.WithState([](SimState& s) { s.LoadDemo(); });
    const bool history = fault.startsWith(QLatin1String("history"));
    if (!fault.isEmpty() && !history) h_->AddFault(fault);
    const QString csv = unwritable ? Path("brak/sprzedaz.csv") : Path("sprzedaz.csv");
    QStringList args{"sales", "--port", "1", "--csv", csv};
    if (fault != QLatin1String("history-only")) args << QStringLiteral("--clear");
    if (history) args << QStringLiteral("--history") << Path("brak/historia.sqlite");
    const Run r = Cli(args);
    QCOMPARE(r.code, code);
    // A history that did not take the download still leaves the file: only the clearing waits.
    QCOMPARE(QFileInfo::exists(csv), history);
    if (history)
        QVERIFY2(r.err.contains(QStringLiteral("Sprzedaż nie została zapisana w historii sprzedaży (") +
                                Path("brak/historia.sqlite")),
                 qPrintable(r.err));
    QVERIFY(h_->Received(0xCB).isEmpty());
    if (unwritable)
        QVERIFY2(r.err.contains(QStringLiteral("Nie mogę zapisać do pliku ") + csv), qPrintable(r.err));
    h_->sim.WithState([](SimState& s) { QVERIFY(s.goods.Record(1).mid(49, 4) != QByteArray(4, '\0')); });
}

void TestCli::backupThenOnlyChangedGoodsSent() {
    h_->sim.WithState([](SimState& s) { s.LoadDemo(); });
    const QString db = Path("kopia.zkf");
    const Run backup = Cli({"backup", "--port", "1", "--out", db});
    QCOMPARE(backup.code, 0);
    QVERIFY(backup.out.startsWith(QStringLiteral("vat: 1 records\n")));
    QVERIFY(backup.out.contains(QStringLiteral("\ngoods: 20 records\n")));
    const QByteArray saved = FileBytes(db);
    QCOMPARE(Cli({"backup", "--port", "1", "--out", db}).code, 4);
    QCOMPARE(FileBytes(db), saved);

    EditDatabase(db, [](WorkImage& image) {
        for (int n : {3, 17}) {
            GoodsFields g = ReadGoodsRecord(image, n);
            g.price += 10;
            QCOMPARE(WriteGoodsRecord(image, g), 0);
        }
    });
    QList<QByteArray> before;
    h_->sim.WithState([&](SimState& s) {
        for (int n = 1; n <= 20; ++n) before << s.goods.Record(n);
    });
    // A dry run reads the register's tables, names what differs and writes nothing.
    h_->sim.ClearLog();
    const Run dry = Cli({"program", "--port", "1", "--db", db, "--changed-only", "--dry-run", "--json"});
    QCOMPARE(dry.code, 0);
    QCOMPARE(h_->Received('T').size(), 1);
    QCOMPARE(QJsonDocument::fromJson(dry.out.toUtf8()).object().value(QStringLiteral("tables")).toArray().at(2).toObject(),
             QJsonObject({{"table", "goods"}, {"differing", 2}, {"numbers", QJsonArray{3, 17}}}));
    h_->sim.ClearLog();
    const Run program = Cli({"program", "--port", "1", "--db", db, "--changed-only", "--fast", "--json"});
    QCOMPARE(program.code, 0);
    const QList<QByteArray> sent = h_->Received('T');
    // The goods request, then exactly the two records that differ.
    QCOMPARE(sent.size(), 3);
    QCOMPARE(GoodsNumber(sent[1]), 3);
    QCOMPARE(GoodsNumber(sent[2]), 17);
    QCOMPARE(FrameNumber(sent[2]) & LastFrameFlag, LastFrameFlag);
    h_->sim.WithState([&](SimState& s) {
        for (int n = 1; n <= 20; ++n) {
            if (n == 3 || n == 17) QVERIFY(s.goods.Record(n) != before[n - 1]);
            else QCOMPARE(s.goods.Record(n), before[n - 1]);  // sales counters untouched
        }
        // The changed goods keep their sales counters too.
        QCOMPARE(s.goods.Record(3).mid(49, 12), before[2].mid(49, 12));
    });
    const QJsonObject result = QJsonDocument::fromJson(program.out.toUtf8()).object();
    QCOMPARE(result.value(QStringLiteral("tables")).toArray().at(2).toObject(),
             QJsonObject({{"table", "goods"}, {"differing", 2}, {"sent", 2}, {"accepted", 2}, {"refused", 0}}));
    // Sent again, nothing differs any more.
    h_->sim.ClearLog();
    QCOMPARE(Cli({"program", "--port", "1", "--db", db, "--changed-only", "--fast"}).code, 0);
    QCOMPARE(h_->Received('T').size(), 1);
}

// A backup, a register that lost everything, program --all, a backup again:
// the same file. What a backup cannot read (the footer, the HALO table) is
// never sent blank over the register's own.
void TestCli::wholeBackupRestored() {
    h_->sim.WithState([](SimState& s) { s.LoadDemo(); });
    const QString first = Path("przed.zkf"), second = Path("po.zkf");
    // A register the program has programmed holds every quick key of every
    // cashier, the empty ones with their numbers; a demo register has only
    // the keys it was given.
    QCOMPARE(Cli({"backup", "--port", "1", "--out", first}).code, 0);
    QCOMPARE(Cli({"program", "--port", "1", "--db", first, "--tables", "quick-keys"}).code, 0);
    QCOMPARE(Cli({"backup", "--port", "1", "--out", first, "--force"}).code, 0);
    const QByteArray footer(130, 'S'), halo(36, '\x07');
    h_->sim.WithState([&](SimState& s) {
        s = SimState();
        s.footer = footer;
        s.halo = halo;
    });
    const int before = h_->Received().size();
    const Run dry = Cli({"program", "--port", "1", "--db", first, "--all", "--tables", "vat", "--dry-run", "--json"});
    QCOMPARE(dry.code, 0);
    QCOMPARE(h_->Received().size(), before);
    const QJsonObject plan = QJsonDocument::fromJson(dry.out.toUtf8()).object();
    QCOMPARE(plan.value(QStringLiteral("leftAlone")).toArray(), (QJsonArray{"footer", "halo"}));
    QVERIFY2(plan.value(QStringLiteral("tables")).toArray().contains(QJsonObject{{"table", "vat"}, {"records", 1}}),
             qPrintable(dry.out));

    const Run restore = Cli({"program", "--port", "1", "--db", first, "--all", "--tables", "vat", "--fast"});
    QCOMPARE(restore.code, 0);
    QVERIFY2(restore.out.contains(QStringLiteral("; header sent; footer not in the file, left as it is")), qPrintable(restore.out));
    QCOMPARE(Cli({"backup", "--port", "1", "--out", second}).code, 0);
    QCOMPARE(FileBytes(second), FileBytes(first));
    h_->sim.WithState([&](SimState& s) {
        QCOMPARE(s.footer, footer);
        QCOMPARE(s.halo, halo);
    });
    // A footer written in the file goes with the rest: one line, its count and flags after the text.
    const QByteArray written = QByteArray("Zapraszamy ponownie").leftJustified(126, ' ') + QByteArray("\x01\0\0\0", 4);
    EditDatabase(first, [&](WorkImage& image) { image.WriteBytesAt(layout::kFooter, written); });
    const Run withFooter = Cli({"program", "--port", "1", "--db", first, "--all"});
    QVERIFY2(withFooter.code == 0, qPrintable(withFooter.err));
    h_->sim.WithState([&](SimState& s) { QCOMPARE(s.footer, written); });
    QCOMPARE(Cli({"program", "--port", "1", "--db", first, "--all", "--changed-only"}).code, 1);
}

void TestCli::refusedRecordNamed_data() {
    QTest::addColumn<bool>("changedOnly");
    QTest::newRow("whole table") << false;
    QTest::newRow("changed only") << true;
}

void TestCli::refusedRecordNamed() {
    QFETCH(bool, changedOnly);
    h_->sim.WithState([](SimState& s) { s.LoadDemo(); });
    const QString db = Path("kopia.zkf");
    QCOMPARE(Cli({"backup", "--port", "1", "--out", db}).code, 0);
    // Goods 5 names a group the register does not have: it is refused.
    EditDatabase(db, [](WorkImage& image) {
        GoodsFields g = ReadGoodsRecord(image, 5);
        g.group = 9;
        WriteGoodsRecord(image, g);
    });
    QStringList args{"program", "--port", "1", "--db", db, "--tables", "goods", "--fast"};
    if (changedOnly) args << QStringLiteral("--changed-only");
    const Run r = Cli(args);
    QVERIFY2(r.code == 3, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("goods: 5.Ser żółty gouda - Zły numer grupy towarowej (więcej "
                                           "niż 20 lub grupa niezaprogramowana)\n")),
             qPrintable(r.err));
    // The others went on.
    h_->sim.WithState([](SimState& s) { QVERIFY(s.goods.Present(20)); });
    // The run is in the transfer log of the program's folder, the refusal with it.
    int refused = 0;
    for (const LogEntry& e : TransferLog::ReadDay(Path("ZelkTuvo/dziennik"), QDate::currentDate())) {
        if (e.Failed()) {
            QCOMPARE(e.runName, QStringLiteral("zelk-tuvo-cli program"));
            ++refused;
            QCOMPARE(e.record, 5);
            QCOMPARE(e.result, QStringLiteral("odrzucony przez kasę"));
        }
    }
    QCOMPARE(refused, 1);
}

QString TestCli::SlowProgramming() {
    h_->sim.WithState([](SimState& s) { s.LoadDemo(); });
    const QString db = Path("kopia.zkf");
    if (Cli({"backup", "--port", "1", "--out", db}).code != 0) return {};
    // The register holds none of the goods, so all twenty differ; it answers
    // each record slowly enough for an interrupt to come in the middle.
    h_->sim.WithState([](SimState& s) {
        for (int n = 1; n <= 20; ++n) s.goods.Clear(n);
    });
    h_->sim.ClearLog();
    h_->AddFault(QStringLiteral("T:0:delay:100"));
    return db;
}

void TestCli::interruptStopsAfterTheRecordInHand() {
    const QString db = SlowProgramming();
    QVERIFY(!db.isEmpty());
    const Run r = Cli({"program", "--port", "1", "--db", db, "--tables", "goods", "--changed-only", "--fast"},
                      [&](QProcess& p) {
                          QTRY_VERIFY_WITH_TIMEOUT(h_->Received('T').size() >= 4, 20000);
                          ::kill(pid_t(p.processId()), SIGINT);
                      });
    QCOMPARE(r.code, 5);
    QVERIFY2(r.err.contains(QStringLiteral("cancelled")), qPrintable(r.err));
    const QList<QByteArray> sent = h_->Received('T');
    QVERIFY(sent.size() > 3 && sent.size() < 21);
    // The record after the interrupt went out as the last one, so the register
    // closed its run; every record it was sent it holds whole.
    QCOMPARE(FrameNumber(sent.last()) & LastFrameFlag, LastFrameFlag);
    h_->sim.WithState([&](SimState& s) {
        for (int i = 1; i < sent.size(); ++i) QVERIFY(s.goods.Present(GoodsNumber(sent[i])));
        QCOMPARE(s.goods.Used(), int(sent.size()) - 1);
    });
}

// A second interrupt does not wait for the register: the program leaves at
// once, and still notes what was done and removes its private folder.
void TestCli::secondInterruptLeavesAtOnceAndTidy() {
    const QString db = SlowProgramming();
    QVERIFY(!db.isEmpty());
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    QElapsedTimer took;
    const Run r = Cli({"program", "--port", "1", "--db", db, "--tables", "goods", "--changed-only", "--fast"},
                      [&](QProcess& p) {
                          QTRY_VERIFY_WITH_TIMEOUT(h_->Received('T').size() >= 3, 20000);
                          took.start();
                          ::kill(pid_t(p.processId()), SIGINT);
                          QTest::qWait(100);
                          ::kill(pid_t(p.processId()), SIGINT);
                      });
    const qint64 ms = took.elapsed();
    if (oldTemp.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", oldTemp);
    QCOMPARE(r.code, 5);
    QVERIFY2(ms < 3000, qPrintable(QString::number(ms)));
    // Its private folder (the working image) is gone; the records the register took are in the log.
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    const QList<LogEntry> logged = TransferLog::ReadDay(Path("ZelkTuvo/dziennik"), QDate::currentDate());
    int accepted = 0;
    for (const LogEntry& e : logged)
        if (e.command == 'T' && !e.Failed()) ++accepted;
    QVERIFY2(accepted >= 2, qPrintable(QString::number(accepted)));
}

void TestCli::csvExchangeAllOrNothing() {
    h_->sim.WithState([](SimState& s) { s.LoadDemo(); });
    const QString db = Path("kopia.zkf");
    QCOMPARE(Cli({"backup", "--port", "1", "--out", db}).code, 0);
    const QString csv = Path("towary.csv");
    const Run exported = Cli({"export", "--db", db, "--table", "goods", "--csv", csv, "--utf8"});
    QCOMPARE(exported.code, 0);
    QString text = QString::fromUtf8(FileBytes(csv));
    QVERIFY(text.contains(QStringLiteral(";Bułka kajzerka;")));
    QCOMPARE(Cli({"export", "--db", db, "--table", "goods", "--csv", csv}).code, 4);

    // One line that does not convert: the database file stays as it was.
    const QByteArray saved = FileBytes(db);
    QFile bad(Path("zle.csv"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // A price that is no number, in the last line.
    text.replace(QStringLiteral(";Bułka kajzerka;"), QStringLiteral(";Bułka grahamka;"));
    bad.write(QString(text).replace(QStringLiteral(";Banany;"), QStringLiteral(";Banany;1,9x;")).toUtf8());
    bad.close();
    const Run refused = Cli({"import", "--db", db, "--table", "goods", "--csv", bad.fileName()});
    QCOMPARE(refused.code, 6);
    QVERIFY2(refused.err.contains(QStringLiteral("Błąd w wierszu")), qPrintable(refused.err));
    QCOMPARE(FileBytes(db), saved);
    // A file of another table is not taken for this one.
    QCOMPARE(Cli({"import", "--db", db, "--table", "cashiers", "--csv", csv}).code, 6);
    QCOMPARE(FileBytes(db), saved);

    QFile good(Path("dobre.csv"));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write(text.toUtf8());
    good.close();
    const Run imported = Cli({"import", "--db", db, "--table", "goods", "--csv", good.fileName(), "--json"});
    QCOMPARE(imported.code, 0);
    QCOMPARE(imported.out, QStringLiteral("{\"db\":\"%1\",\"skipped\":0,\"table\":\"goods\",\"written\":20}\n").arg(db));
    QVERIFY(FileBytes(db).contains(ToCp1250(QStringLiteral("Bułka grahamka"))));
}

void TestCli::reportChecksAndClock() {
    h_->sim.WithState([](SimState& s) {
        s.goods.Set(12, RegisterGoods(12, QStringLiteral("Chleb"), 'A', 500, "1", 1, 20000, 1000));
        s.goods.Set(13, RegisterGoods(13, QStringLiteral("Kawa"), 'A', 900, "2", 2, 10000, 900));
    });
    // A zeroing sales report the history cannot take the sales of is not made.
    const Run unkept = Cli({"report", "sales", "--port", "1", "--zeroing", "--history", Path("brak/historia.sqlite")});
    QCOMPARE(unkept.code, 9);
    QVERIFY(h_->Received('s').isEmpty());
    // Made, its sales kept first; group 1's goods then count from zero, goods 13 goes on.
    const Run report = Cli({"report", "sales", "--port", "1", "--group", "1", "--zeroing"});
    QCOMPARE(report.code, 0);
    const QByteArray expected = SalesReportForGroupFrame(1, 1, 0).Bytes(1);
    QCOMPARE(h_->Received(uint8_t(expected[6])), QList<QByteArray>{expected});
    h_->sim.WithState([](SimState& s) {
        s.goods.Set(12, RegisterGoods(12, QStringLiteral("Chleb"), 'A', 500, "1", 1, 10000, 500));
        s.goods.Set(13, RegisterGoods(13, QStringLiteral("Kawa"), 'A', 900, "2", 2, 20000, 1800));
    });
    QCOMPARE(Cli({"report", "sales", "--port", "1", "--zeroing"}).code, 0);
    QCOMPARE(Cli({"report", "sales", "--port", "1", "--zeroing"}).code, 0);  // nothing left: adds nothing
    const Run sums = Cli({"history", "sums", "--json"});
    QVERIFY2(sums.out.contains(QStringLiteral("\"number\":12,\"quantity\":30000,\"register\":\"ZTV000123456\",\"value\":1500")),
             qPrintable(sums.out));
    QVERIFY2(sums.out.contains(QStringLiteral("\"number\":13,\"quantity\":20000,\"register\":\"ZTV000123456\",\"value\":1800")),
             qPrintable(sums.out));
    h_->sim.ClearLog();
    QCOMPARE(Cli({"report", "cashier", "--port", "1", "--cashier", "11"}).code, 1);
    QVERIFY(h_->Received().isEmpty());

    const Run clock = Cli({"clock", "--now", "--port", "1"});
    QCOMPARE(clock.code, 0);
    QCOMPARE(h_->Received('C').size(), 1);
    // The register refuses: its reason is told and the code says so.
    h_->AddFault(QStringLiteral("C:1:error:86"));
    const Run refused = Cli({"clock", "--now", "--port", "1"});
    QCOMPARE(refused.code, 3);
    QVERIFY2(refused.err.contains(RegisterErrorText(86)), qPrintable(refused.err));
    // Carried out, its acknowledgement lost: unknown, never "not done", and a
    // code of its own so a script does not simply run it again.
    h_->AddFault(QStringLiteral("C:1:noreply"));
    const Run unconfirmed = Cli({"clock", "--now", "--port", "1"});
    QCOMPARE(unconfirmed.code, 7);
    QVERIFY2(unconfirmed.err.contains(QStringLiteral("Nie wiadomo, czy kasa wykonała polecenie - sprawdź datę i godzinę")),
             qPrintable(unconfirmed.err));
    // A damaged information record is not believed (nor printed).
    h_->AddFault(QStringLiteral("I:1:damage"));
    const Run damaged = Cli({"info", "--port", "1", "--json"});
    QCOMPARE(damaged.code, 2);
    const QJsonObject only = QJsonDocument::fromJson(damaged.out.toUtf8()).object();
    QCOMPARE(only.keys(), QStringList{QStringLiteral("error")});
    QCOMPARE(only.value(QStringLiteral("error")).toObject().value(QStringLiteral("exitCode")).toInt(), 2);
    QVERIFY2(damaged.err.contains(QStringLiteral("uszkodzona")), qPrintable(damaged.err));
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"

// The register behind a real serial-device server: what comes over raw TCP and
// over RFC 2217 is what comes over the local port, to the byte.
void TestCli::sameBytesOverTheNetwork() {
    h_->sim.WithState([](SimState& s) {
        s.LoadDemo();
        for (int n = 1; n <= 2000; ++n)
            s.goods.Set(n, RegisterGoods(n, QStringLiteral("Towar ÿ %1").arg(n), 'A', 100 + n, QString::number(n), 1,
                                         n % 7 ? 0 : 1000 * n, n % 7 ? 0 : 255 * n));
    });
    SerialServer server(h_->PortsDir() + QStringLiteral("/COM1"));
    QVERIFY2(server.Running(), qPrintable(server.Error()));
    const QStringList ports{QStringLiteral("1"), server.RawUrl(), server.TelnetUrl()};
    QList<QByteArray> backups, sales;
    QStringList infos;
    for (int i = 0; i < ports.size(); ++i) {
        const Run info = Cli({"info", "--port", ports[i]});
        QVERIFY2(info.code == 0, qPrintable(ports[i] + info.err));
        infos << info.out;
        const QString db = Path("kopia") + QString::number(i) + QStringLiteral(".zkf");
        const QString csv = Path("sprzedaz") + QString::number(i) + QStringLiteral(".csv");
        const Run backup = Cli({"backup", "--port", ports[i], "--out", db});
        QVERIFY2(backup.code == 0, qPrintable(ports[i] + backup.err));
        QVERIFY2(backup.out.contains(QStringLiteral("goods: 2000 records\n")), qPrintable(ports[i] + backup.out + backup.err));
        const Run sale = Cli({"sales", "--port", ports[i], "--csv", csv});
        QVERIFY2(sale.code == 0, qPrintable(ports[i] + sale.err));
        backups << FileBytes(db);
        sales << FileBytes(csv);
    }
    for (int i = 1; i < ports.size(); ++i) {
        QCOMPARE(infos[i], infos[0]);
        QVERIFY2(backups[i] == backups[0], qPrintable(ports[i]));
        QVERIFY2(sales[i] == sales[0], qPrintable(ports[i]));
    }
    QVERIFY(sales[0].contains("Towar"));

    // Nobody listening: the address is named, and nothing was sent.
    h_->sim.ClearLog();
    const QString nobody = QStringLiteral("tcp://127.0.0.1:%1").arg(FreeTcpPort());
    const Run none = Cli({"info", "--port", nobody});
    QCOMPARE(none.code, 2);
    QVERIFY2(none.err.contains(QStringLiteral("Nie mogę otworzyć portu ") + nobody + QStringLiteral(": brak połączenia.")),
             qPrintable(none.err));
    QVERIFY(h_->Received().isEmpty());
}

// The server goes away while the sales come in: the loss is told once, no file
// is written and nothing is cleared.
void TestCli::networkServerGoneMidSeries() {
    h_->sim.WithState([](SimState& s) {
        s.LoadDemo();
        for (int n = 1; n <= 2000; ++n) s.goods.Set(n, RegisterGoods(n, QStringLiteral("T%1").arg(n), 'A', 100, "1", 1, 1000, 100));
    });
    h_->AddFault(QStringLiteral("X:0:delay:5"));
    const QString csv = Path("sprzedaz.csv");
    for (const bool telnet : {true, false}) {
        SerialServer server(h_->PortsDir() + QStringLiteral("/COM1"));
        QVERIFY2(server.Running(), qPrintable(server.Error()));
        h_->sim.ClearLog();
        const QString port = telnet ? server.TelnetUrl() : server.RawUrl();
        const Run r = Cli({"sales", "--port", port, "--csv", csv, "--clear"}, [&](QProcess&) {
            QTRY_VERIFY_WITH_TIMEOUT(h_->Received(0x06).size() > 30, 20000);
            server.Kill();
        });
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err.count(QStringLiteral("Utracono połączenie z kasą (") + port + QStringLiteral(").")), 1);
        QVERIFY(!QFileInfo::exists(csv));
        QVERIFY(h_->Received(0xCB).isEmpty());
        h_->sim.WithState([](SimState& s) { QCOMPARE(s.goods.Record(2000).mid(49, 4), QByteArray("\xe8\x03\0\0", 4)); });
    }
}

// A shop's registers by name: one local, one behind a raw TCP server, one
// behind an RFC 2217 server, and one whose server is not there. Each is
// collected into a file of its name; the one missing is named and sets the
// exit code, and stops nobody else.
void TestCli::allRegistersNearAndFar() {
    SimHarness second(*h_, 2), third(*h_, 3);
    int n = 0;
    for (SimHarness* h : {h_, &second, &third}) {
        ++n;
        h->sim.WithState([n](SimState& s) {
            s.LoadDemo();
            s.goods.Set(5, RegisterGoods(5, QStringLiteral("Kasa %1").arg(n), 'A', 100, "1", 1, 1000 * n, 100 * n));
        });
    }
    SerialServer nearby(h_->PortsDir() + QStringLiteral("/COM2")), far(h_->PortsDir() + QStringLiteral("/COM3"));
    QVERIFY2(nearby.Running() && far.Running(), qPrintable(nearby.Error() + far.Error()));
    const QString nobody = QStringLiteral("tcp://127.0.0.1:%1").arg(FreeTcpPort());
    QFile ini(dir_->filePath(QStringLiteral("ZelkTuvo/kasy.ini")));
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("ZelkTuvo"))) && ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("; the shop's registers\n[Sklep Rynek]\nPort=1\n\n[Żabka/Dworzec]\nPort=%1\nAdres=1\n"
                             "[Hala]\nPort=%2\nPredkosc=115200\n[Magazyn]\nPort=%3\n")
                  .arg(nearby.RawUrl(), far.TelnetUrl(), nobody)
                  .toUtf8());
    ini.close();
    const QString out = Path("sprzedaz");
    QVERIFY(QDir().mkpath(out));

    const Run r = Cli({"sales", "--all-registers", "--csv-dir", out});
    QCOMPARE(r.code, 2);
    // Named after the register and the day: tomorrow's run keeps today's file.
    const QString day = QLatin1Char('-') + QDate::currentDate().toString(Qt::ISODate);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    for (const QString& name : {QStringLiteral("Sklep Rynek"), QStringLiteral("Żabka_Dworzec"), QStringLiteral("Hala")}) {
        const QString file = out + QLatin1Char('/') + name + day + QStringLiteral(".csv");
        QVERIFY2(lines.contains(QString(name).replace(QLatin1Char('_'), QLatin1Char('/')) + QStringLiteral(": done, ") + file),
                 qPrintable(r.out));
        QVERIFY2(FileBytes(file).contains("Kasa"), qPrintable(file));
    }
    QVERIFY(FileBytes(out + QStringLiteral("/Hala") + day + QStringLiteral(".csv")).contains("Kasa 3"));
    QVERIFY(lines.contains(QStringLiteral("Magazyn: no register answered, or the line failed")));
    QVERIFY2(r.err.contains(QStringLiteral("zelk-tuvo-cli: Magazyn: no register answered, or the line failed (exit code 2).")),
             qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/Magazyn") + day + QStringLiteral(".csv")));

    // Backups alike, each into a database file of its name.
    const QString kopie = Path("kopie");
    QVERIFY(QDir().mkpath(kopie));
    QCOMPARE(Cli({"backup", "--all-registers", "--out-dir", kopie}).code, 2);
    QCOMPARE(QDir(kopie).entryList(QDir::Files, QDir::Name),
             (QStringList{"Hala" + day + ".zkf", "Sklep Rynek" + day + ".zkf", "Żabka_Dworzec" + day + ".zkf"}));
    // A single register's run names its file alike.
    const Run single = Cli({"sales", "--register", "Sklep Rynek", "--csv-dir", kopie});
    QCOMPARE(single.code, 0);
    QVERIFY(QFileInfo::exists(kopie + QStringLiteral("/Sklep Rynek") + day + QStringLiteral(".csv")));
    QCOMPARE(Cli({"backup", "--all-registers", "--out", kopie}).code, 1);  // one file cannot hold them all

    // One register by its name, as a JSON object naming it.
    const Run one = Cli({"info", "--register", "hala", "--json"});
    QCOMPARE(one.code, 0);
    QCOMPARE(QJsonDocument::fromJson(one.out.toUtf8()).object().value(QStringLiteral("port")).toString(), far.TelnetUrl());
    const Run all = Cli({"info", "--all-registers", "--json"});
    QCOMPARE(all.code, 2);
    QStringList named;
    for (const QString& line : all.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        named << o.value(QStringLiteral("register")).toString() + QLatin1Char('=') +
                     QString::number(o.value(QStringLiteral("exitCode")).toInt());
    }
    named.sort();
    QCOMPARE(named, (QStringList{"Hala=0", "Magazyn=2", "Sklep Rynek=0", "Żabka/Dworzec=0"}));
    const Run unknown = Cli({"info", "--register", "Nie ma"});
    QCOMPARE(unknown.code, 1);
    QVERIFY2(unknown.err.contains(QStringLiteral("no register 'Nie ma' in ")), qPrintable(unknown.err));
}

// Ctrl+C reaches the runs once, through the tool: the registers in hand stop
// after the record in hand, the one waiting for its port is not begun, no file
// is written and nothing is cleared.
void TestCli::allRegistersStopTogether() {
    SimHarness second(*h_, 2);
    for (SimHarness* h : {h_, &second}) {
        h->sim.WithState([](SimState& s) {
            for (int n = 1; n <= 2000; ++n) s.goods.Set(n, RegisterGoods(n, QStringLiteral("T%1").arg(n), 'A', 100, "1", 1, 1000, 100));
        });
        h->AddFault(QStringLiteral("X:0:delay:5"));
    }
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("ZelkTuvo"))));
    QFile ini(dir_->filePath(QStringLiteral("ZelkTuvo/kasy.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Jeden]\nPort=1\n[Dwa]\nPort=2\n[Jeden jeszcze raz]\nPort=1\n");
    ini.close();
    const QString out = Path("sprzedaz");
    QVERIFY(QDir().mkpath(out));
    const Run r = Cli({"sales", "--all-registers", "--csv-dir", out, "--clear"}, [&](QProcess& p) {
        QTRY_VERIFY_WITH_TIMEOUT(h_->Received(0x06).size() > 20 && second.Received(0x06).size() > 20, 20000);
        ::kill(pid_t(p.processId()), SIGINT);
    });
    QCOMPARE(r.code, 5);
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    QCOMPARE(lines, (QStringList{"Dwa: cancelled", "Jeden jeszcze raz: cancelled", "Jeden: cancelled"}));
    QVERIFY(QDir(out).isEmpty());
    for (SimHarness* h : {h_, &second}) {
        QVERIFY(h->Received(0xCB).isEmpty());
        QVERIFY(h->Received(0x06).size() < 1000);  // stopped, not run to the end
    }
}
