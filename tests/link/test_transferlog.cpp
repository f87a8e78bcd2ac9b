// The transfer log: what a write run sent and what the register answered, in
// order, written only when the run ends, never in the way of a transfer; its
// day files pruned; and the window that shows a day of it.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "common/text.h"
#include "image/imagestore.h"
#include "goods/Programowanietowarow.h"
#include "link/Dziennik.h"
#include "reports/registerinfo.h"
#include "link/registererrors.h"
#include "link/transferlog.h"
#include "sync/goodsmirror.h"
#include "sync/tablesync.h"
#include "support/guifixture.h"
#include "support/simharness.h"

class TestTransferLog : public QObject {
    Q_OBJECT
private slots:
    void writeRunNotedInOrder();
    void unwritableFolderNeverStopsATransfer();
    void oldDaysPruned();
    void windowShowsADay();
    void singleSendsAndReadsAreNoted();

private:
    // Goods 1-3 in the PC database; goods 2 names a group the register lacks.
    static QList<TickedRow> ThreeGoods(WorkImage& image);
};

QList<TickedRow> TestTransferLog::ThreeGoods(WorkImage& image) {
    for (int n = 1; n <= 3; ++n) {
        GoodsFields g;
        g.number = n;
        g.name = QStringLiteral("Towar %1").arg(n);
        g.price = 100 * n;
        g.group = n == 2 ? 9 : 1;
        WriteGoodsRecord(image, g);
    }
    return {{0, 1}, {1, 2}, {2, 3}};
}

void TestTransferLog::writeRunNotedInOrder() {
    GuiFixture f;
    f.Connect();
    QTemporaryDir dir;
    TransferLog log(dir.filePath(QStringLiteral("dziennik")));
    f.t.link.SetLog(&log);
    const QList<TickedRow> ticked = ThreeGoods(f.t.image);
    f.t.link.BeginRun(QStringLiteral("Programowanie bazy towarowej"));
    const WriteOutcome out = WriteRecords(f.t.link, f.t.image, GoodsMember().writing, ticked, 0, true);
    QCOMPARE(out.refused, 1);
    // Nothing is written while the run goes.
    const QString file = TransferLog::DayFile(log.Directory(), f.t.clock.Now().date());
    QVERIFY(!QFileInfo::exists(file));
    f.t.link.EndRun();
    const QList<LogEntry> entries = TransferLog::ReadDay(log.Directory(), f.t.clock.Now().date());
    QCOMPARE(entries.size(), 3);
    // What went to the register (passwords among it) is its owner's only.
    QCOMPARE(QFileInfo(log.Directory()).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QStringList seen;
    for (const LogEntry& e : entries)
        seen << QStringLiteral("%1 %2 %3 %4 %5").arg(TransferLog::CommandText(e.command)).arg(e.record).arg(e.result).arg(e.errorCode).arg(e.port);
    QCOMPARE(seen, (QStringList{"T 1 przyjęty 0 COM 1", "T 2 odrzucony przez kasę 9 COM 1",
                                "T 3 przyjęty (koniec) 0 COM 1"}));
    QCOMPARE(entries[1].error, RegisterErrorText(9));
    QVERIFY(entries[1].Failed());
    QVERIFY(!entries[0].Failed());
    for (const LogEntry& e : entries) {
        QCOMPARE(e.runName, QStringLiteral("Programowanie bazy towarowej"));
        QCOMPARE(e.run, entries[0].run);
    }
    // A read of the register's table is one entry: how many records came.
    RegisterTableMirror mirror = MirrorFor(GoodsMember());
    f.t.link.BeginRun(QStringLiteral("Odśwież"));
    ReadRegisterTable(f.t.link, GoodsMember(), mirror);
    f.t.link.EndRun();
    const QList<LogEntry> after = TransferLog::ReadDay(log.Directory(), f.t.clock.Now().date());
    QCOMPARE(after.size(), 4);
    QCOMPARE(after[3].result, QStringLiteral("odczytano, rekordów: 2"));
    QVERIFY(after[3].run != entries[0].run);
    f.t.link.SetLog(nullptr);
}

void TestTransferLog::unwritableFolderNeverStopsATransfer() {
    GuiFixture f;
    SimHarness& h = f.Connect();
    QTemporaryDir dir;
    // A file where the log's folder should be.
    const QString blocked = dir.filePath(QStringLiteral("dziennik"));
    QVERIFY(WriteFileBytes(blocked, "x"));
    TransferLog log(blocked);
    f.t.link.SetLog(&log);
    const QList<TickedRow> ticked = ThreeGoods(f.t.image);
    f.t.link.BeginRun(QStringLiteral("Programowanie bazy towarowej"));
    const WriteOutcome out = WriteRecords(f.t.link, f.t.image, GoodsMember().writing, ticked, 0, true);
    f.t.link.EndRun();
    QCOMPARE(out.done, 3);
    QCOMPARE(out.accepted, 2);
    QCOMPARE(h.Received('T').size(), 3);
    QVERIFY(!log.LastError().isEmpty());
    f.t.link.SetLog(nullptr);
}

void TestTransferLog::oldDaysPruned() {
    QTemporaryDir dir;
    const QDate today(2026, 12, 11);
    for (int back : {91, 90, 1})
        QVERIFY(WriteFileBytes(TransferLog::DayFile(dir.path(), today.addDays(-back)), "{}\n"));
    TransferLog log(dir.path());
    LogEntry e;
    e.time = QDateTime(today, QTime(10, 0));
    e.command = 'C';
    e.result = QStringLiteral("przyjęty");
    log.Add(e);  // outside a run: written at once
    QVERIFY(!QFileInfo::exists(TransferLog::DayFile(dir.path(), today.addDays(-91))));
    QVERIFY(QFileInfo::exists(TransferLog::DayFile(dir.path(), today.addDays(-90))));
    QCOMPARE(TransferLog::ReadDay(dir.path(), today).size(), 1);
}

void TestTransferLog::windowShowsADay() {
    GuiFixture f;
    f.Connect();
    QTemporaryDir dir;
    TransferLog log(dir.filePath(QStringLiteral("dziennik")));
    f.t.link.SetLog(&log);
    const QList<TickedRow> ticked = ThreeGoods(f.t.image);
    f.t.link.BeginRun(QStringLiteral("Programowanie bazy towarowej"));
    WriteRecords(f.t.link, f.t.image, GoodsMember().writing, ticked, 0, true);
    f.t.link.EndRun();
    // A second register read the same day.
    LogEntry other;
    other.time = f.t.clock.Now();
    other.port = QStringLiteral("COM 2");
    other.address = 3;
    other.command = 'X';
    other.read = true;
    other.result = QStringLiteral("odczytano 5");
    log.Add(other);

    TDziennikTransmisji w(f.t.services);
    w.show();
    QCOMPARE(w.DateEdit1->date(), f.t.clock.Now().date());
    QCOMPARE(w.Grid1->model()->rowCount(), 4);
    // Commands by name; the register of each entry and its outcome filter the day.
    QCOMPARE(Cell(w.Grid1, 0, 3), QStringLiteral("Zapis towaru"));
    QCOMPARE(Cell(w.Grid1, 3, 3), QStringLiteral("Odczyt sprzedaży"));
    QCOMPARE(Cell(w.Grid1, 3, 7), QString());  // no window, no run
    QCOMPARE(w.ComboBoxKasa->count(), 3);
    w.ComboBoxKasa->setCurrentIndex(w.ComboBoxKasa->findText(QStringLiteral("COM 2, adres 3")));
    w.Button1->click();
    QCOMPARE(w.Grid1->model()->rowCount(), 1);
    QCOMPARE(w.Label1->text(), QStringLiteral("Wpisów: 4, w tym nieudanych: 1; pokazano: 1"));
    w.ComboBoxKasa->setCurrentIndex(0);
    w.ComboBoxWynik->setCurrentIndex(w.ComboBoxWynik->findText(QStringLiteral("przyjęty")));
    w.Button1->click();
    QCOMPARE(w.Grid1->model()->rowCount(), 1);  // the last goods was "przyjęty (koniec)"
    w.ComboBoxWynik->setCurrentIndex(0);
    w.Button1->click();
    QCOMPARE(w.Grid1->model()->rowCount(), 4);
    QCOMPARE(Cell(w.Grid1, 1, 5), QStringLiteral("odrzucony przez kasę"));
    QCOMPARE(Cell(w.Grid1, 1, 6), QStringLiteral("9: ") + RegisterErrorText(9));
    // The error whole and the command byte as the cells' tooltips.
    QCOMPARE(w.Grid1->model()->index(1, 6).data(Qt::ToolTipRole).toString(), Cell(w.Grid1, 1, 6));
    QVERIFY(w.Grid1->model()->index(1, 3).data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Kod polecenia: ")));
    QCOMPARE(w.Label1->text(), QStringLiteral("Wpisów: 4, w tym nieudanych: 1"));
    GuiFixture::KeepShot(&w, QStringLiteral("transfer-log"));
    w.CheckBox1->setChecked(true);
    QCOMPARE(w.Grid1->model()->rowCount(), 1);
    QCOMPARE(Cell(w.Grid1, 0, 4), QStringLiteral("2"));
    const QString csv = dir.filePath(QStringLiteral("dziennik.csv"));
    f.t.prompts.fileNames = {csv};
    w.Button2->click();
    const QString time = w.Shown()[0].time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QCOMPARE(ReadFileBytes(csv),
             ToCp1250(QStringLiteral("Czas;Port;Adres;Polecenie;Rekord;Wynik;Kod błędu;Błąd;Przebieg;\n") + time +
                      QStringLiteral(";COM 1;1;T;2;odrzucony przez kasę;9;") + RegisterErrorText(9) +
                      QStringLiteral(";Programowanie bazy towarowej;\n")));
    // Another day has nothing.
    w.DateEdit1->setDate(w.DateEdit1->date().addDays(-1));
    w.Button1->click();
    QCOMPARE(w.Grid1->model()->rowCount(), 0);
    f.t.link.SetLog(nullptr);
}

// A single record sent from an editor runs as a transfer of its window (its
// controls off meanwhile, its entry naming the window), and a one-frame read
// such as the information record is noted like every exchange.
void TestTransferLog::singleSendsAndReadsAreNoted() {
    GuiFixture f;
    f.Connect();
    QTemporaryDir dir;
    TransferLog log(dir.path());
    f.t.link.SetLog(&log);
    ThreeGoods(f.t.image);
    TProgramowanieTowarow editor(f.t.services);
    editor.setWindowTitle(QStringLiteral("Edycja bazy towarowej PC"));
    editor.show();
    editor.StringGrid1->selectRow(0);
    bool disabledMeanwhile = false;
    f.t.clock.onSleep = [&](int) { disabledMeanwhile = disabledMeanwhile || !editor.BitBtn2->isEnabled(); };
    editor.BitBtn2->click();
    QVERIFY(disabledMeanwhile);
    QVERIFY(editor.BitBtn2->isEnabled());
    QVERIFY(ReadInformation(f.t.link).has_value());
    const QList<LogEntry> entries = TransferLog::ReadDay(dir.path(), f.t.clock.Now().date());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(TransferLog::CommandText(entries[0].command), QStringLiteral("T"));
    QCOMPARE(entries[0].runName, QStringLiteral("Edycja bazy towarowej PC"));
    QVERIFY(!entries[0].run.isEmpty());
    QCOMPARE(TransferLog::CommandText(entries[1].command), QStringLiteral("I"));
    QCOMPARE(TransferLog::CommandName(entries[1].command, entries[1].read),
             QStringLiteral("Odczyt danych informacyjnych"));
    QCOMPARE(TransferLog::CommandName(entries[0].command, entries[0].read), QStringLiteral("Zapis towaru"));
    QCOMPARE(entries[1].result, QStringLiteral("przyjęty"));
    // Outside a run, while the editor is open: noted as the editor's.
    QCOMPARE(entries[1].runName, QStringLiteral("Edycja bazy towarowej PC"));
    f.t.link.SetLog(nullptr);
}

QTEST_MAIN(TestTransferLog)
#include "test_transferlog.moc"
