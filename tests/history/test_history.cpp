// The sales history store, every case on both drivers: an SQLite file and a
// PostgreSQL server the test starts itself.
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "common/text.h"
#include "history/saleshistory.h"
#include "reports/sales.h"
#include "support/pgserver.h"

namespace {

// A 53-byte sales record as the register sends it.
QByteArray SalesRecord(int number, const QString& name, char vat, uint32_t quantity, uint32_t value) {
    QByteArray r(sales::kRecordSize, '\0');
    r[0] = char(number & 0xFF);
    r[1] = char(number >> 8);
    r.replace(sales::kName, ToCp1250(name).size(), ToCp1250(name));
    r[sales::kVat] = vat;
    for (int i = 0; i < 4; ++i) {
        r[sales::kQuantity + i] = char(quantity >> (8 * i));
        r[sales::kValue + i] = char(value >> (8 * i));
    }
    return r;
}

SalesDownload Download(const QString& unique, const QDateTime& at, const QList<QByteArray>& records) {
    SalesDownload d;
    d.takenAt = at;
    d.registerUnique = unique;
    d.registerNumber = 1;
    d.kind = 'X';
    d.records = records;
    return d;
}

QDateTime At(int day, int hour = 20) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0)); }

}  // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void storedAndReadBack_data() { Backends(); }
    void storedAndReadBack();
    void storedOnce_data() { Backends(); }
    void storedOnce();
    void registersKeptApart_data() { Backends(); }
    void registersKeptApart();
    void periodSums_data() { Backends(); }
    void periodSums();
    void migratedFromFirstSchema_data() { Backends(); }
    void migratedFromFirstSchema();
    void unwritableStoreSaysWhy();
    void locationFromOptions();

private:
    void Backends();
    HistoryLocation Fresh();
    PgServer* pg_ = nullptr;
    QTemporaryDir dir_;
    int files_ = 0;
};

void TestHistory::initTestCase() {
    pg_ = new PgServer;
    QVERIFY2(pg_->Running(), qPrintable(pg_->Error()));
}

void TestHistory::cleanupTestCase() { delete pg_; }

void TestHistory::Backends() {
    QTest::addColumn<bool>("postgres");
    QTest::newRow("sqlite") << false;
    QTest::newRow("postgresql") << true;
}

HistoryLocation TestHistory::Fresh() {
    QFETCH(bool, postgres);
    if (postgres) return HistoryLocation{{}, pg_->NewDatabase()};
    return HistoryLocation{dir_.filePath(QStringLiteral("historia%1.sqlite").arg(++files_)), {}};
}

void TestHistory::storedAndReadBack() {
    SalesHistory h(Fresh());
    QVERIFY2(h.Open(), qPrintable(h.Error()));
    QCOMPARE(h.SchemaVersion(), SalesHistory::kSchemaVersion);
    SalesDownload d = Download(QStringLiteral("ZTV000123456"), At(1),
                               {SalesRecord(12, QStringLiteral("Żółw z czekolady"), 'A', 25000, 1999),
                                SalesRecord(2000, QStringLiteral("Ostatni"), 'C', 5, 1)});
    d.groups.insert(12, 3);
    QCOMPARE(h.Store(d), StoreResult::Stored);
    const QList<GoodsSum> sums = h.Sums({QDate(2026, 12, 1), QDate(2026, 12, 1), {}});
    QCOMPARE(sums.size(), 2);
    QCOMPARE(sums[0].number, 12);
    QCOMPARE(sums[0].name, QStringLiteral("Żółw z czekolady"));
    QCOMPARE(sums[0].group, std::optional<int>(3));
    QCOMPARE(sums[0].vat, QStringLiteral("A"));
    QCOMPARE(sums[0].quantity, 25000);
    QCOMPARE(sums[0].value, 1999);
    QCOMPARE(sums[1].number, 2000);
    QCOMPARE(sums[1].group, std::optional<int>());
    QCOMPARE(h.LatestRecords(QStringLiteral("ZTV000123456")), d.records);
    QCOMPARE(h.Registers().size(), 1);
    QCOMPARE(h.Registers()[0].unique, QStringLiteral("ZTV000123456"));
}

void TestHistory::storedOnce() {
    SalesHistory h(Fresh());
    QVERIFY2(h.Open(), qPrintable(h.Error()));
    const QList<QByteArray> records{SalesRecord(1, QStringLiteral("Chleb"), 'A', 20000, 398)};
    QCOMPARE(h.Store(Download(QStringLiteral("R1"), At(1), records)), StoreResult::Stored);
    // Read again later without a sale in between: the same counters.
    QCOMPARE(h.Store(Download(QStringLiteral("R1"), At(1, 21), records)), StoreResult::AlreadyStored);
    QCOMPARE(h.Downloads(), 1);
    // One more sale: a download of its own.
    QCOMPARE(h.Store(Download(QStringLiteral("R1"), At(1, 22), {SalesRecord(1, QStringLiteral("Chleb"), 'A', 30000, 597)})),
             StoreResult::Stored);
    QCOMPARE(h.Downloads(), 2);
}

void TestHistory::registersKeptApart() {
    SalesHistory h(Fresh());
    QVERIFY2(h.Open(), qPrintable(h.Error()));
    const QList<QByteArray> records{SalesRecord(1, QStringLiteral("Chleb"), 'A', 20000, 398)};
    QCOMPARE(h.Store(Download(QStringLiteral("R1"), At(1), records)), StoreResult::Stored);
    QCOMPARE(h.Store(Download(QStringLiteral("R2"), At(1), records)), StoreResult::Stored);
    QCOMPARE(h.Store(Download(QStringLiteral("R2"), At(2), {SalesRecord(1, QStringLiteral("Chleb"), 'A', 10000, 199)})),
             StoreResult::Stored);
    const QDate from(2026, 12, 1), to(2026, 12, 31);
    QCOMPARE(h.Sums({from, to, {QStringLiteral("R1")}})[0].value, 398);
    QCOMPARE(h.Sums({from, to, {QStringLiteral("R2")}})[0].value, 597);
    QCOMPARE(h.Sums({from, to, {}})[0].value, 995);
    QCOMPARE(h.Registers().size(), 2);
}

void TestHistory::periodSums() {
    SalesHistory h(Fresh());
    QVERIFY2(h.Open(), qPrintable(h.Error()));
    // Three evenings, the sales cleared after each.
    QCOMPARE(h.Store(Download(QStringLiteral("R1"), At(1), {SalesRecord(1, QStringLiteral("Chleb"), 'A', 20000, 398),
                                                            SalesRecord(2, QStringLiteral("Mleko"), 'A', 10000, 473)})),
             StoreResult::Stored);
    QCOMPARE(h.Store(Download(QStringLiteral("R1"), At(2), {SalesRecord(1, QStringLiteral("Chleb"), 'A', 10000, 199)})),
             StoreResult::Stored);
    QCOMPARE(h.Store(Download(QStringLiteral("R1"), At(5), {SalesRecord(1, QStringLiteral("Chleb razowy"), 'A', 30000, 600),
                                                            SalesRecord(3, QStringLiteral("Masło"), 'B', 0, 0)})),
             StoreResult::Stored);
    const QList<GoodsSum> two = h.Sums({QDate(2026, 12, 1), QDate(2026, 12, 2), {}});
    QCOMPARE(two.size(), 2);
    QCOMPARE(two[0].quantity, 30000);
    QCOMPARE(two[0].value, 597);
    const QList<GoodsSum> all = h.Sums({QDate(2026, 12, 1), QDate(2026, 12, 5), {}});
    QCOMPARE(all[0].quantity, 60000);
    QCOMPARE(all[0].value, 1197);
    QCOMPARE(all[0].name, QStringLiteral("Chleb razowy"));  // the latest name
    QCOMPARE(all.size(), 2);  // nothing sold of goods 3
    const QList<PeriodTotal> daily = h.Totals({QDate(2026, 12, 1), QDate(2026, 12, 31), {}}, false);
    QCOMPARE(daily.size(), 3);
    QCOMPARE(daily[0].start, QDate(2026, 12, 1));
    QCOMPARE(daily[0].value, 871);
    QCOMPARE(daily[2].value, 600);
    const QList<PeriodTotal> monthly = h.Totals({QDate(2026, 1, 1), QDate(2026, 12, 31), {}}, true);
    QCOMPARE(monthly.size(), 1);
    QCOMPARE(monthly[0].start, QDate(2026, 12, 1));
    QCOMPARE(monthly[0].value, 1670);
    // Goods 2 and 3 sold nothing from the 2nd on.
    const QList<GoodsSum> unsold = h.Unsold({QDate(2026, 12, 2), QDate(2026, 12, 5), {}});
    QCOMPARE(unsold.size(), 2);
    QCOMPARE(unsold[0].number, 2);
    QCOMPARE(unsold[1].name, QStringLiteral("Masło"));
}

void TestHistory::migratedFromFirstSchema() {
    const HistoryLocation where = Fresh();
    {
        // The first schema as it stood, with one download stored twice.
        QSqlDatabase db = QSqlDatabase::addDatabase(where.IsPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                                    QStringLiteral("first"));
        if (where.IsPostgres()) {
            const QUrl url(where.postgresUrl);
            db.setHostName(QUrlQuery(url).queryItemValue(QStringLiteral("host")));
            db.setDatabaseName(url.path().mid(1));
            db.setUserName(url.userName());
        } else {
            db.setDatabaseName(where.sqliteFile);
        }
        QVERIFY(db.open());
        QSqlQuery q(db);
        const QString id = where.IsPostgres() ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        for (const QString& sql :
             {QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
              QStringLiteral("INSERT INTO schema_version VALUES (1)"),
              QStringLiteral("CREATE TABLE downloads (id %1, taken_at TEXT NOT NULL, register_unique TEXT NOT NULL, "
                             "register_number INTEGER NOT NULL, kind INTEGER NOT NULL)").arg(id),
              QStringLiteral("CREATE TABLE sales_rows (download_id BIGINT NOT NULL REFERENCES downloads(id), number INTEGER "
                             "NOT NULL, name TEXT NOT NULL, vat TEXT NOT NULL, quantity BIGINT NOT NULL, value BIGINT NOT NULL)"),
              QStringLiteral("INSERT INTO downloads (taken_at, register_unique, register_number, kind) VALUES "
                             "('2026-11-30T20:00:00', 'R1', 1, 88), ('2026-11-30T21:00:00', 'R1', 1, 88)"),
              QStringLiteral("INSERT INTO sales_rows VALUES (1, 1, 'Chleb', 'A', 20000, 398), (2, 1, 'Chleb', 'A', 20000, 398)")})
            QVERIFY2(q.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first"));
    SalesHistory h(where);
    QVERIFY2(h.Open(), qPrintable(h.Error()));
    QCOMPARE(h.SchemaVersion(), 2);
    QCOMPARE(h.Downloads(), 1);
    QCOMPARE(h.Sums({QDate(2026, 11, 30), QDate(2026, 11, 30), {}})[0].value, 398);
    // The figures the first schema kept are known: the same counters are not stored again.
    QCOMPARE(h.Store(Download(QStringLiteral("R1"), At(1), {SalesRecord(1, QStringLiteral("Chleb"), 'A', 20000, 398)})),
             StoreResult::AlreadyStored);
    // And an empty file gets the current schema.
    SalesHistory empty(HistoryLocation{dir_.filePath(QStringLiteral("pusta.sqlite")), {}});
    QVERIFY(empty.Open());
    QCOMPARE(empty.SchemaVersion(), 2);
    QCOMPARE(empty.Downloads(), 0);
}

void TestHistory::unwritableStoreSaysWhy() {
    // A folder where the file should be: nothing can be opened or written there.
    const QString path = dir_.filePath(QStringLiteral("zajete.sqlite"));
    QVERIFY(QDir().mkpath(path));
    SalesHistory h(HistoryLocation{path, {}});
    QVERIFY(!h.Open());
    QVERIFY(!h.Error().isEmpty());
    QCOMPARE(h.Store(Download(QStringLiteral("R1"), At(1), {})), StoreResult::Failed);
    QVERIFY(!h.Error().isEmpty());
}

// The server a chain of shops shares is named in opcje.ini as a user writes it.
void TestHistory::locationFromOptions() {
    QTemporaryDir work;
    QCOMPARE(DefaultHistoryLocation(work.path()).sqliteFile, work.filePath(QStringLiteral("historia.sqlite")));
    QFile ini(work.filePath(QStringLiteral("opcje.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Transmisja]\nSzybkieWysylanie=true\n\n[Historia sprzeda\xc5\xbcy]\n"
              "Polaczenie=postgresql://sklep:haslo@serwer:5433/sieci\n");
    ini.close();
    const HistoryLocation server = DefaultHistoryLocation(work.path());
    QVERIFY(server.IsPostgres());
    QCOMPARE(server.postgresUrl, QStringLiteral("postgresql://sklep:haslo@serwer:5433/sieci"));
    QCOMPARE(server.Describe(), QStringLiteral("postgresql://sklep@serwer:5433/sieci"));  // no password in messages
    QCOMPARE(HistoryLocationFrom(QStringLiteral("/var/lib/sklep/historia.sqlite")).sqliteFile,
             QStringLiteral("/var/lib/sklep/historia.sqlite"));
}

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
