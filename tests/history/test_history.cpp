// The sales history store, every case on both drivers: an SQLite file and a
// PostgreSQL server the test starts itself.
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <thread>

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

// One step of a register's life as the history sees it: a download of its
// counters (goods number, name, quantity, value), or the clearing that
// followed the latest one.
struct Counter {
    int number;
    const char* name;
    uint32_t quantity, value;
};
struct Step {
    const char* reg;
    int day, hour;
    QList<Counter> counters;  // empty with clear: the clearing
    bool clear = false;
    char kind = 'X';
    StoreResult expected = StoreResult::Stored;
};
Step Clear(const char* reg) { return Step{reg, 0, 0, {}, true}; }

struct Sequence {
    const char* name;
    QList<Step> steps;
    // What sold in the whole month, as "register:number" -> value; and the day's totals.
    QMap<QString, qint64> sold;
    QMap<int, qint64> days;
};

// The sequences whose true figures a shop owner knows.
QList<Sequence> Sequences() {
    return {
        {"midday look, evening download with clearing",
         {{"R1", 1, 12, {{1, "Chleb", 10000, 10000}}},
          {"R1", 1, 20, {{1, "Chleb", 25000, 25000}}},
          Clear("R1"),
          {"R1", 2, 20, {{1, "Chleb", 10000, 10000}}}},
         {{"R1:1", 35000}},
         {{1, 25000}, {2, 10000}}},
        {"equal days, each cleared",
         {{"R1", 1, 20, {{1, "Chleb", 20000, 398}}},
          Clear("R1"),
          {"R1", 2, 20, {{1, "Chleb", 20000, 398}}},
          Clear("R1")},
         {{"R1:1", 796}},
         {{1, 398}, {2, 398}}},
        {"zeroing at the register between two downloads",
         {{"R1", 1, 20, {{1, "Chleb", 30000, 600}, {2, "Mleko", 10000, 473}}},
          {"R1", 2, 20, {{1, "Chleb", 10000, 200}}}},
         {{"R1:1", 800}, {"R1:2", 473}},
         {{1, 1073}, {2, 200}}},
        {"read again, with and without the zero records",
         {{"R1", 1, 20, {{1, "Chleb", 20000, 398}}},
          {"R1", 1, 21, {{1, "Chleb", 20000, 398}}, false, 'X', StoreResult::AlreadyStored},
          {"R1", 1, 22, {{1, "Chleb", 20000, 398}, {2, "Mleko", 0, 0}}, false, 'Y', StoreResult::AlreadyStored}},
         {{"R1:1", 398}},
         {{1, 398}}},
        {"two registers, different goods under one number",
         {{"R1", 1, 20, {{4, "Chleb zwykły", 10000, 350}}},
          {"R2", 1, 20, {{4, "Chleb wiejski", 20000, 999}}}},
         {{"R1:4", 350}, {"R2:4", 999}},
         {{1, 1349}}},
        {"more sales before the clearing",
         {{"R1", 1, 18, {{1, "Chleb", 20000, 400}}},
          {"R1", 1, 21, {{1, "Chleb", 30000, 600}, {3, "Masło", 10000, 799}}},
          Clear("R1"),
          {"R1", 2, 20, {{1, "Chleb", 10000, 200}}}},
         {{"R1:1", 800}, {"R1:3", 799}},
         {{1, 1399}, {2, 200}}},
        {"the PC's clock set back a day",
         {{"R1", 2, 20, {{1, "Chleb", 20000, 400}}},
          Clear("R1"),
          {"R1", 1, 21, {{1, "Chleb", 10000, 200}}}},
         {{"R1:1", 600}},
         {{2, 600}}},
    };
}


}  // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void storedAndReadBack_data() { Backends(); }
    void storedAndReadBack();
    void sequences_data();
    void sequences();
    void sumsAcrossRegisters();
    void migratedFromEarlierSchemas_data() { Backends(); }
    void migratedFromEarlierSchemas();
    void firstUseRace();
    void unwritableStoreSaysWhy();
    void locationFromOptions();
    void serverParametersHonoured();

private:
    void Backends();
    HistoryLocation Fresh(bool postgres);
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

HistoryLocation TestHistory::Fresh(bool postgres) {
    if (postgres) return HistoryLocation{{}, pg_->NewDatabase()};
    return HistoryLocation{dir_.filePath(QStringLiteral("historia%1.sqlite").arg(++files_)), {}};
}

HistoryLocation TestHistory::Fresh() {
    QFETCH(bool, postgres);
    return Fresh(postgres);
}

void TestHistory::storedAndReadBack() {
    const auto h = SalesHistory::At(Fresh());
    QVERIFY2(h->Open(), qPrintable(h->Error()));
    QCOMPARE(h->SchemaVersion(), SalesHistory::kSchemaVersion);
    QFETCH(bool, postgres);
    if (!postgres)  // a new file is its owner's only
        QCOMPARE(QFileInfo(h->Location().sqliteFile).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    SalesDownload d = Download(QStringLiteral("ZTV000123456"), At(1),
                               {SalesRecord(12, QStringLiteral("Żółw z czekolady"), 'A', 25000, 1999),
                                SalesRecord(2000, QStringLiteral("Ostatni"), 'C', 5, 1)});
    d.groups.insert(12, 3);
    qint64 snapshot = 0;
    QCOMPARE(h->Store(d, &snapshot), StoreResult::Stored);
    QVERIFY(snapshot > 0);
    const QList<GoodsSum> sums = h->Sums({QDate(2026, 12, 1), QDate(2026, 12, 1), {}});
    QCOMPARE(sums.size(), 2);
    QCOMPARE(sums[0].registerUnique, QStringLiteral("ZTV000123456"));
    QCOMPARE(sums[0].number, 12);
    QCOMPARE(sums[0].name, QStringLiteral("Żółw z czekolady"));
    QCOMPARE(sums[0].group, std::optional<int>(3));
    QCOMPARE(sums[0].vat, QStringLiteral("A"));
    QCOMPARE(sums[0].quantity, 25000);
    QCOMPARE(sums[0].value, 1999);
    QCOMPARE(sums[1].number, 2000);
    QCOMPARE(sums[1].group, std::optional<int>());
    QCOMPARE(h->LatestRecords(QStringLiteral("ZTV000123456")), d.records);
    QCOMPARE(h->Registers().size(), 1);
    QCOMPARE(h->Registers()[0].unique, QStringLiteral("ZTV000123456"));
    const QList<StoredDownload> list = h->DownloadList({QDate(2026, 12, 1), QDate(2026, 12, 31), {}});
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].takenAt, At(1));
    QCOMPARE(list[0].goods, 2);
    QCOMPARE(list[0].value, 2000);
    QVERIFY(!list[0].cleared);
    QVERIFY(h->MarkCleared(snapshot, At(1, 21)));
    QVERIFY(h->DownloadList({QDate(2026, 12, 1), QDate(2026, 12, 31), {}})[0].cleared);
}

void TestHistory::sequences_data() {
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<int>("sequence");
    const QList<Sequence> all = Sequences();
    for (bool postgres : {false, true})
        for (int i = 0; i < all.size(); ++i)
            QTest::addRow("%s: %s", postgres ? "postgresql" : "sqlite", all[i].name) << postgres << i;
}

// Whatever downloads, clearings and zeroings came in whatever order, the
// history's figures are what the registers sold.
void TestHistory::sequences() {
    QFETCH(int, sequence);
    const Sequence c = Sequences()[sequence];
    const auto h = SalesHistory::At(Fresh());
    QVERIFY2(h->Open(), qPrintable(h->Error()));
    QHash<QString, qint64> latest;
    for (const Step& step : c.steps) {
        const QString reg = QString::fromLatin1(step.reg);
        if (step.clear) {
            QVERIFY(h->MarkCleared(latest.value(reg), At(1, 23)));
            continue;
        }
        QList<QByteArray> records;
        for (const Counter& k : step.counters)
            records << SalesRecord(k.number, QString::fromUtf8(k.name), 'A', k.quantity, k.value);
        SalesDownload d = Download(reg, At(step.day, step.hour), records);
        d.kind = uint8_t(step.kind);
        qint64 snapshot = 0;
        QCOMPARE(h->Store(d, &snapshot), step.expected);
        QVERIFY(snapshot > 0);
        latest.insert(reg, snapshot);
    }
    const HistoryQuery month{QDate(2026, 12, 1), QDate(2026, 12, 31), {}};
    QMap<QString, qint64> sold;
    for (const GoodsSum& g : h->Sums(month)) sold.insert(QStringLiteral("%1:%2").arg(g.registerUnique).arg(g.number), g.value);
    QCOMPARE(sold, c.sold);
    QMap<int, qint64> days;
    for (const PeriodTotal& t : h->Totals(month, false)) days.insert(t.start.day(), t.value);
    QCOMPARE(days, c.days);
    // A day's sums agree with its total.
    for (auto it = c.days.cbegin(); it != c.days.cend(); ++it) {
        qint64 value = 0;
        for (const GoodsSum& g : h->Sums({QDate(2026, 12, it.key()), QDate(2026, 12, it.key()), {}})) value += g.value;
        QCOMPARE(value, it.value());
    }
    // A register's goods that sold nothing in a period are its own.
    const QList<GoodsSum> unsold = h->Unsold({QDate(2026, 12, 3), QDate(2026, 12, 31), {}});
    QCOMPARE(unsold.size(), c.sold.size());
}

void TestHistory::sumsAcrossRegisters() {
    const QList<GoodsSum> rows{{QStringLiteral("R1"), 4, QStringLiteral("Chleb zwykły"), 1, QStringLiteral("A"), 10000, 350},
                               {QStringLiteral("R2"), 4, QStringLiteral("Chleb wiejski"), 1, QStringLiteral("A"), 20000, 999},
                               {QStringLiteral("R1"), 5, QStringLiteral("Mleko"), 2, QStringLiteral("A"), 10000, 300},
                               {QStringLiteral("R2"), 5, QStringLiteral("Mleko "), {}, QStringLiteral("A"), 30000, 900},
                               {QStringLiteral("R2"), 6, QStringLiteral("Masło"), {}, QStringLiteral("B"), 10000, 799}};
    bool merged = false;
    const QList<GoodsSum> out = SumAcrossRegisters(rows, &merged);
    QVERIFY(merged);
    QCOMPARE(out.size(), 4);
    QCOMPARE(out[0].registerUnique, QStringLiteral("R1"));  // different goods under one number stay apart
    QCOMPARE(out[1].name, QStringLiteral("Chleb wiejski"));
    QCOMPARE(out[2].registerUnique, QString());             // named alike: one row
    QCOMPARE(out[2].quantity, 40000);
    QCOMPARE(out[2].value, 1200);
    QCOMPARE(out[2].group, std::optional<int>(2));
    QCOMPARE(out[3].registerUnique, QStringLiteral("R2"));
    SumAcrossRegisters(rows.mid(0, 2), &merged);
    QVERIFY(!merged);
}

namespace {
// Statements run on the history's database past the program, as an earlier
// version left it.
void Raw(const HistoryLocation& where, const QStringList& statements) {
    {
        const bool postgres = where.IsPostgres();
        QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                                    QStringLiteral("old"));
        if (postgres) {
            const QUrl url(where.postgresUrl);
            db.setHostName(QUrlQuery(url).queryItemValue(QStringLiteral("host")));
            db.setDatabaseName(url.path().mid(1));
            db.setUserName(url.userName());
        } else {
            db.setDatabaseName(where.sqliteFile);
        }
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements) QVERIFY2(q.exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
}
}  // namespace

void TestHistory::migratedFromEarlierSchemas() {
    QFETCH(bool, postgres);
    const QString id = postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString blob = postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    const QStringList first{
        QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO schema_version VALUES (1)"),
        QStringLiteral("CREATE TABLE downloads (id %1, taken_at TEXT NOT NULL, register_unique TEXT NOT NULL, "
                       "register_number INTEGER NOT NULL, kind INTEGER NOT NULL)").arg(id),
        QStringLiteral("CREATE TABLE sales_rows (download_id BIGINT NOT NULL REFERENCES downloads(id), number INTEGER "
                       "NOT NULL, name TEXT NOT NULL, vat TEXT NOT NULL, quantity BIGINT NOT NULL, value BIGINT NOT NULL)")};
    const QStringList second{
        QStringLiteral("UPDATE schema_version SET version = 2"),
        QStringLiteral("ALTER TABLE sales_rows ADD COLUMN grp INTEGER"),
        QStringLiteral("ALTER TABLE sales_rows ADD COLUMN record %1").arg(blob),
        QStringLiteral("ALTER TABLE downloads ADD COLUMN fingerprint TEXT"),
        QStringLiteral("ALTER TABLE downloads ADD COLUMN total_value BIGINT NOT NULL DEFAULT 0"),
        QStringLiteral("CREATE UNIQUE INDEX downloads_once ON downloads (register_unique, fingerprint)"),
        QStringLiteral("CREATE INDEX downloads_taken ON downloads (taken_at)"),
        QStringLiteral("CREATE INDEX sales_rows_download ON sales_rows (download_id, number)"),
        QStringLiteral("CREATE INDEX sales_rows_goods ON sales_rows (number, download_id, quantity, value)"),
        QStringLiteral("CREATE TABLE goods_seen (register_unique TEXT NOT NULL, number INTEGER NOT NULL, "
                       "last_download BIGINT NOT NULL, PRIMARY KEY (register_unique, number))")};
    // Each day's evening download, cleared after it, and a midday look on the 3rd.
    const QStringList downloads{
        QStringLiteral("INSERT INTO downloads (taken_at, register_unique, register_number, kind) VALUES "
                       "('2026-11-01T20:00:00', 'R1', 1, 88), ('2026-11-02T20:00:00', 'R1', 1, 89), "
                       "('2026-11-03T12:00:00', 'R1', 1, 88), ('2026-11-03T20:00:00', 'R1', 1, 88), "
                       "('2026-11-04T20:00:00', 'R1', 1, 88)"),
        QStringLiteral("INSERT INTO sales_rows (download_id, number, name, vat, quantity, value) VALUES "
                       "(1, 1, 'Chleb', 'A', 20000, 398), (2, 1, 'Chleb', 'A', 20000, 398), "
                       "(3, 1, 'Chleb', 'A', 10000, 199), (4, 1, 'Chleb', 'A', 30000, 597), "
                       "(5, 1, 'Chleb', 'A', 10000, 199)")};
    for (int version : {1, 2}) {
        const HistoryLocation where = Fresh(postgres);
        // The second schema kept equal figures once, but of one kind only:
        // the two equal days (one of each kind) are both in its file.
        Raw(where, first + (version == 2 ? second : QStringList()) + downloads);
        const auto h = SalesHistory::At(where);
        QVERIFY2(h->Open(), qPrintable(h->Error()));
        QCOMPARE(h->SchemaVersion(), SalesHistory::kSchemaVersion);
        QCOMPARE(h->Downloads(), 5);  // every stored download kept
        QMap<int, qint64> days;
        for (const PeriodTotal& t : h->Totals({QDate(2026, 11, 1), QDate(2026, 11, 30), {}}, false))
            days.insert(t.start.day(), t.value);
        // The equal days both count; the 3rd's evening adds to its midday look.
        QCOMPARE(days, (QMap<int, qint64>{{1, 398}, {2, 398}, {3, 597}, {4, 199}}));
        QCOMPARE(h->Sums({QDate(2026, 11, 1), QDate(2026, 11, 30), {}})[0].value, 1592);
        // Counting goes on from the last download: it was not cleared.
        QCOMPARE(h->Store(Download(QStringLiteral("R1"), QDateTime(QDate(2026, 11, 5), QTime(9, 0)),
                                  {SalesRecord(1, QStringLiteral("Chleb"), 'A', 10000, 199)})),
                 StoreResult::AlreadyStored);
        if (version == 1) continue;
        // The third schema: month sums where the sums to date are now.
        Raw(where, {QStringLiteral("DROP TABLE sold_to_date"), QStringLiteral("UPDATE schema_version SET version = 3"),
                    QStringLiteral("CREATE TABLE sold_months (month TEXT NOT NULL, register_unique TEXT NOT NULL, "
                                   "number INTEGER NOT NULL, quantity BIGINT NOT NULL, value BIGINT NOT NULL)")});
        const auto third = SalesHistory::At(where);
        QVERIFY2(third->Open(), qPrintable(third->Error()));
        QCOMPARE(third->SchemaVersion(), SalesHistory::kSchemaVersion);
        QCOMPARE(third->Sums({QDate(2026, 11, 1), QDate(2026, 11, 30), {}})[0].value, 1592);
        QCOMPARE(third->Sums({QDate(2026, 11, 3), QDate(2026, 11, 4), {}})[0].value, 796);
    }
    // And an empty file gets the current schema.
    const auto empty = SalesHistory::At(Fresh(postgres));
    QVERIFY(empty->Open());
    QCOMPARE(empty->SchemaVersion(), SalesHistory::kSchemaVersion);
    QCOMPARE(empty->Downloads(), 0);
}

// Two shops' PCs making their first download into one new server at once:
// both open it, both downloads are kept.
void TestHistory::firstUseRace() {
    for (int round = 0; round < 5; ++round) {
        const HistoryLocation where = Fresh(true);
        QString errors[2];
        StoreResult results[2] = {StoreResult::Failed, StoreResult::Failed};
        auto shop = [&](int i) {
            const auto h = SalesHistory::At(where);
            if (!h->Open()) {
                errors[i] = h->Error();
                return;
            }
            results[i] = h->Store(Download(QStringLiteral("R%1").arg(i), At(1),
                                          {SalesRecord(1, QStringLiteral("Chleb"), 'A', 10000, 199)}));
            errors[i] = h->Error();
        };
        std::thread a(shop, 0), b(shop, 1);
        a.join();
        b.join();
        for (int i = 0; i < 2; ++i) QVERIFY2(results[i] == StoreResult::Stored, qPrintable(errors[i]));
        const auto h = SalesHistory::At(where);
        QVERIFY(h->Open());
        QCOMPARE(h->Downloads(), 2);
    }
}

void TestHistory::unwritableStoreSaysWhy() {
    // A folder where the file should be: nothing can be opened or written there.
    const QString path = dir_.filePath(QStringLiteral("zajete.sqlite"));
    QVERIFY(QDir().mkpath(path));
    const auto h = SalesHistory::At(HistoryLocation{path, {}});
    QVERIFY(!h->Open());
    QVERIFY(!h->Error().isEmpty());
    QCOMPARE(h->Store(Download(QStringLiteral("R1"), At(1), {})), StoreResult::Failed);
    QVERIFY(!h->Error().isEmpty());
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
    // A password is never shown, whatever its characters; the parts reach the driver whole.
    struct Case {
        const char* url;
        const char* shown;
        const char* user;
        const char* password;
        const char* host;
        int port;
        const char* database;
    };
    const Case cases[] = {
        {"postgresql://sklep:ha#s/l@o?x@serwer:5433/sieci", "postgresql://sklep@serwer:5433/sieci", "sklep",
         "ha#s/l@o?x", "serwer", 5433, "sieci"},
        {"postgres://sklep:p%40ss%23@serwer/sieci", "postgres://sklep@serwer/sieci", "sklep", "p@ss#", "serwer", 5432,
         "sieci"},
        {"postgresql://kasa@/historia?host=/run/postgresql", "postgresql://kasa@/historia?host=/run/postgresql", "kasa",
         "", "/run/postgresql", 5432, "historia"},
    };
    for (const Case& c : cases) {
        const HistoryLocation where = HistoryLocationFrom(QString::fromUtf8(c.url));
        QCOMPARE(where.Describe(), QString::fromUtf8(c.shown));
        const PostgresAddress a = ParsePostgresUrl(where.postgresUrl);
        QCOMPARE(a.user, QString::fromUtf8(c.user));
        QCOMPARE(a.password, QString::fromUtf8(c.password));
        QCOMPARE(a.host, QString::fromUtf8(c.host));
        QCOMPARE(a.port, c.port);
        QCOMPARE(a.database, QString::fromUtf8(c.database));
    }
}

// What the address asks of the connection reaches the server, or the history
// does not open: a sslmode=require left out would connect without SSL.
void TestHistory::serverParametersHonoured() {
    const QString url = pg_->NewDatabase();
    auto connectionsNamed = [&](const QString& name) {
        int count = -1;
        {
            const QUrl u(url);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("watch"));
            db.setHostName(QUrlQuery(u).queryItemValue(QStringLiteral("host")));
            db.setDatabaseName(u.path().mid(1));
            db.setUserName(u.userName());
            QSqlQuery q(db);
            if (db.open() && q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE application_name = '") +
                                    name + QLatin1Char('\'')) && q.next())
                count = q.value(0).toInt();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("watch"));
        return count;
    };
    {
        const auto h = SalesHistory::At(HistoryLocation{{}, url + QStringLiteral("&application_name=sklep%20rynek&connect_timeout=5"
                                                                 "&options=-c%20statement_timeout%3D60000")});
        QVERIFY2(h->Open(), qPrintable(h->Error()));
        QCOMPARE(connectionsNamed(QStringLiteral("sklep rynek")), 1);
    }
    struct Case {
        const char* query;
        const char* told;
    };
    const Case refused[] = {
        {"&sslmode=wymagaj", "sslmode"},  // the server library's own refusal
        {"&sslmod=require", "nie obsługuje: sslmod"},
        {"&password=tajne", "nie obsługuje: password"},
        {"&options=-c%20a%3D1%3B-c%20b%3D2", "nie obsługuje: options"},
    };
    for (const Case& c : refused) {
        const auto h = SalesHistory::At(HistoryLocation{{}, url + QString::fromUtf8(c.query)});
        QVERIFY2(!h->Open(), c.query);
        QVERIFY2(h->Error().contains(QString::fromUtf8(c.told)), qPrintable(h->Error()));
    }
}

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
