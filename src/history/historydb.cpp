// The sales history's database: SQLite or PostgreSQL through Qt's SQL library,
// a module of its own so that the windows and the command line start without
// that library (see common/modules.h).
#include "history/saleshistory.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>
#include <algorithm>
#include <atomic>

#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"
#include "image/fields.h"
#include "reports/sales.h"

namespace {

// Signed, as the sales list and its CSV read them (a return makes them negative).
qint64 Quantity(const QByteArray& r) { return int32_t(Long(r.constData() + sales::kQuantity)); }
qint64 Value(const QByteArray& r) { return int32_t(Long(r.constData() + sales::kValue)); }
int Number(const QByteArray& r) { return Word(r.constData()); }

QString Day(const QDate& d) { return d.toString(Qt::ISODate); }

// A goods' counters in one snapshot; a goods a snapshot leaves out has none.
struct Counts {
    qint64 quantity = 0, value = 0;
    bool operator==(const Counts&) const = default;
    bool Zero() const { return quantity == 0 && value == 0; }
};
using Counters = QHash<int, Counts>;  // goods number -> counters, zero ones left out

Counters CountersOf(const QList<QByteArray>& records) {
    Counters out;
    for (const QByteArray& r : records)
        if (r.size() >= sales::kRecordSize) {
            const Counts c{Quantity(r), Value(r)};
            if (!c.Zero()) out.insert(Number(r), c);
        }
    return out;
}

// What a goods sold since the snapshot before: the growth of its counters; the
// counters whole after a clearing (no `before`) or where they went down, which
// only a zeroing at the register does.
Counts Sold(const Counts& now, const Counts* before) {
    if (!before || now.quantity < before->quantity || now.value < before->value) return now;
    return {now.quantity - before->quantity, now.value - before->value};
}

bool WentDown(const Counters& before, const Counters& now) {
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const Counts c = now.value(it.key());
        if (c.quantity < it->quantity || c.value < it->value) return true;
    }
    return false;
}

// A PostgreSQL array literal of the values, each element quoted.
QString PgArray(const QStringList& items) {
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i) out += QLatin1Char(',');
        if (items[i].isNull()) {
            out += QStringLiteral("NULL");
            continue;
        }
        QString item = items[i];
        item.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QLatin1Char('"') + item + QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

// Rows of sold_to_date gathered to be written in one statement.
struct SoldToDateRows {
    QList<qint64> ids;
    QList<int> numbers;
    QList<Counts> sums;
    void Add(qint64 id, int number, const Counts& c) {
        ids << id;
        numbers << number;
        sums << c;
    }
    bool Write(QSqlDatabase db, bool postgres, QString& error) {
        if (ids.isEmpty()) return true;
        QSqlQuery q(db);
        bool done = false;
        if (postgres) {
            QStringList i, n, qu, v;
            for (qsizetype k = 0; k < ids.size(); ++k) {
                i << QString::number(ids[k]);
                n << QString::number(numbers[k]);
                qu << QString::number(sums[k].quantity);
                v << QString::number(sums[k].value);
            }
            q.prepare(QStringLiteral("INSERT INTO sold_to_date (download_id, number, quantity, value) SELECT * FROM "
                                     "unnest(?::bigint[], ?::int[], ?::bigint[], ?::bigint[])"));
            for (const QStringList* list : {&i, &n, &qu, &v}) q.addBindValue(PgArray(*list));
            done = q.exec();
        } else {
            QVariantList i, n, qu, v;
            for (qsizetype k = 0; k < ids.size(); ++k) {
                i << ids[k];
                n << numbers[k];
                qu << sums[k].quantity;
                v << sums[k].value;
            }
            q.prepare(QStringLiteral("INSERT INTO sold_to_date (download_id, number, quantity, value) VALUES (?, ?, ?, "
                                     "?)"));
            for (const QVariantList* list : {&i, &n, &qu, &v}) q.addBindValue(*list);
            done = q.execBatch();
        }
        if (!done) {
            error = q.lastError().text();
            return false;
        }
        *this = {};
        return true;
    }
};

class SqlSalesHistory final : public SalesHistory {
public:
    explicit SqlSalesHistory(const HistoryLocation& where);
    ~SqlSalesHistory() override;
    bool Open() override;
    int SchemaVersion() override;
    StoreResult Store(const SalesDownload& download, qint64* snapshot) override;
    bool MarkCleared(qint64 snapshot, const QDateTime& at) override;
    QList<RegisterKey> Registers() override;
    QList<GoodsSum> Sums(const HistoryQuery& q) override;
    QList<PeriodTotal> Totals(const HistoryQuery& q, bool monthly) override;
    using SalesHistory::Unsold;
    QList<GoodsSum> Unsold(const HistoryQuery& q, const QList<GoodsSum>& sums) override;
    QList<StoredDownload> DownloadList(const HistoryQuery& q) override;
    int Downloads() override;
    QList<QByteArray> LatestRecords(const QString& registerUnique) override;

private:
    bool Exec(const QString& sql);
    bool Migrate();
    bool MigrateOnce();
    bool CountOldDownloads();
    bool CountSoldToDate();
    QString connection_;
    bool postgres_ = false;
};

}  // namespace

SqlSalesHistory::SqlSalesHistory(const HistoryLocation& where) : SalesHistory(where), postgres_(where.IsPostgres()) {
    static std::atomic<int> next{0};
    connection_ = QStringLiteral("sales-history-%1").arg(next++);
}

SqlSalesHistory::~SqlSalesHistory() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool SqlSalesHistory::Exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(sql)) return true;
    error_ = q.lastError().text();
    return false;
}

bool SqlSalesHistory::Open() {
    error_.clear();
    const QString driver = postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        error_ = QStringLiteral("brak sterownika bazy danych ") + driver;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_);
    if (postgres_) {
        const PostgresAddress a = ParsePostgresUrl(where_.postgresUrl);
        db.setHostName(a.host);
        db.setPort(a.port);
        db.setDatabaseName(a.database);
        db.setUserName(a.user);
        // None given: the server's password file (~/.pgpass, PGPASSFILE) or PGPASSWORD.
        if (!a.password.isEmpty()) db.setPassword(a.password);
        if (!a.unusable.isEmpty()) {
            error_ = QStringLiteral("adres serwera historii ma parametr, którego program nie obsługuje: ") +
                     a.unusable.join(QStringLiteral(", ")) + QStringLiteral(" (obsługiwane: host, ") +
                     PostgresUrlParameters().join(QStringLiteral(", ")) + QStringLiteral("; bez średników)");
            return false;
        }
        QStringList options;
        for (const auto& [name, value] : a.parameters) {
            QString quoted = value;
            quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
            options << name + QStringLiteral("='") + quoted + QLatin1Char('\'');
        }
        db.setConnectOptions(options.join(QLatin1Char(';')));
    } else {
        // What shops sold is nobody else's business: a new file is its owner's only.
        if (where_.sqliteFile != QLatin1String(":memory:")) CreatePrivateFile(where_.sqliteFile);
        db.setDatabaseName(where_.sqliteFile);
        // The window and the command line may write at the same time: a writer
        // waits for the other instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open()) {
        error_ = db.lastError().text();
        return false;
    }
    if (postgres_) {
        // Days are the shop's: the server takes times in the PC's own zone.
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        if (!zone.isEmpty()) QSqlQuery(db).exec(QStringLiteral("SET TIME ZONE '%1'").arg(QString::fromLatin1(zone)));
        // A period's query is short: compiling it, or sharing it among
        // workers, would take longer than running it.
        QSqlQuery(db).exec(QStringLiteral("SET jit = off"));
        QSqlQuery(db).exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
    } else {
        QSqlQuery wal(db);
        wal.exec(QStringLiteral("PRAGMA journal_mode=WAL"));  // a read-only file keeps its mode
        // A year of rows and their indexes stay in memory between statements.
        wal.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    }
    return Migrate();
}

namespace {
// Each register's goods as its latest snapshot names them (last_download: the
// snapshot that last named it so): the sums and the unsold goods are named
// without reading the snapshots.
QString GoodsSeenTable() {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS goods_seen (register_unique TEXT NOT NULL, number INTEGER NOT "
                          "NULL, last_download BIGINT NOT NULL, name TEXT NOT NULL, grp INTEGER, vat TEXT NOT NULL, "
                          "PRIMARY KEY (register_unique, number))");
}

// What each goods a register ever sold had sold in all by each of its
// snapshots, every such goods in every snapshot: a period's sums are the
// difference of two snapshots' rows, read in their key's order, whatever the
// period's length and the history's size.
QString SoldToDateTable(bool postgres) {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS sold_to_date (download_id BIGINT NOT NULL, number INTEGER NOT "
                          "NULL, quantity BIGINT NOT NULL, value BIGINT NOT NULL, PRIMARY KEY (download_id, number))") +
           (postgres ? QString() : QStringLiteral(" WITHOUT ROWID"));
}
}  // namespace

int SqlSalesHistory::SchemaVersion() {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    // Asked of the catalogue as a table, which every statement sees afresh (a
    // name lookup may answer from a cache another PC's creation has not
    // reached yet), and without touching a table that may not exist: a failed
    // statement would end a PostgreSQL transaction.
    const QString exists = postgres_ ? QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE tablename = "
                                                      "'schema_version' AND schemaname = current_schema()")
                                     : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                                      "name = 'schema_version'");
    if (!q.exec(exists) || !q.next() || !q.value(0).toBool()) return 0;
    if (!q.exec(QStringLiteral("SELECT version FROM schema_version")) || !q.next()) return 0;
    return q.value(0).toInt();
}

bool SqlSalesHistory::Migrate() {
    // Several shops' PCs may start on one new server at once: they wait for
    // each other on a lock of their own, and one that still meets the other's
    // work (a serialization failure, a table just made) tries once more.
    for (int attempt = 0;; ++attempt) {
        if (postgres_ && !Exec(QStringLiteral("SELECT pg_advisory_lock(7472)"))) return false;
        const bool done = MigrateOnce();
        if (postgres_) {
            const QString why = error_;
            Exec(QStringLiteral("SELECT pg_advisory_unlock(7472)"));
            error_ = why;
        }
        if (done || attempt == 2 || !postgres_) return done;
    }
}

bool SqlSalesHistory::MigrateOnce() {
    const QString id = postgres_ ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString blob = postgres_ ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    const QString date = postgres_ ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    const QString time = postgres_ ? QStringLiteral("TIMESTAMPTZ") : QStringLiteral("TEXT");
    int version = SchemaVersion();
    if (version == kSchemaVersion) return true;
    if (version > kSchemaVersion) {
        error_ = QStringLiteral("historia zapisana przez nowszą wersję programu (schemat %1)").arg(version);
        return false;
    }
    const QString begin = postgres_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
    if (!Exec(begin)) return false;
    auto fail = [&] {
        const QString why = error_;
        Exec(QStringLiteral("ROLLBACK"));
        error_ = why;
        return false;
    };
    // Re-read inside the transaction: another program may have migrated meanwhile.
    version = SchemaVersion();
    if (version == kSchemaVersion) return Exec(QStringLiteral("COMMIT"));
    // An SQLite file keeps a snapshot's rows in their key's order, the key
    // being the index they are read through: no second copy of each row in an
    // index of its own.
    const QString compact = postgres_ ? QStringLiteral(")") : QStringLiteral(", PRIMARY KEY (download_id, number)) WITHOUT ROWID");
    // Where a snapshot's rows are not kept in their key's order, an index finds them.
    bool indexRows = postgres_;
    const QString snapshotIndex =
        QStringLiteral("CREATE INDEX IF NOT EXISTS sales_rows_snapshot ON sales_rows (download_id, number)");
    if (!postgres_ && version > 0) {
        QSqlQuery table(QSqlDatabase::database(connection_, false));
        indexRows = !table.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'sales_rows'")) ||
                    !table.next() || !table.value(0).toString().contains(QStringLiteral("WITHOUT ROWID"));
    }
    if (version == 0) {
        if (!Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) ||
            !Exec(QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(kSchemaVersion)) ||
            !Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS registers (register_unique TEXT PRIMARY KEY, "
                                 "register_number INTEGER NOT NULL, name TEXT)")) ||
            // A snapshot; cleared_at when the register's sales were cleared right after it.
            !Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS downloads (id %1, taken_at %2 NOT NULL, day %3 NOT NULL, "
                                 "register_unique TEXT NOT NULL, register_number INTEGER NOT NULL, kind INTEGER NOT "
                                 "NULL, total_value BIGINT NOT NULL DEFAULT 0, cleared_at %2)")
                      .arg(id, time, date)) ||
            // The counters as received; what they add is in sold_to_date.
            !Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sales_rows (download_id BIGINT NOT NULL REFERENCES "
                                 "downloads(id), number INTEGER NOT NULL, name TEXT NOT NULL, grp INTEGER, vat TEXT "
                                 "NOT NULL, quantity BIGINT NOT NULL, value BIGINT NOT NULL, record %1%2")
                      .arg(blob, compact)) ||
            !Exec(GoodsSeenTable()) || !Exec(SoldToDateTable(postgres_)))
            return fail();
    } else {
        if (version == 1 &&
            (!Exec(QStringLiteral("ALTER TABLE sales_rows ADD COLUMN grp INTEGER")) ||
             !Exec(QStringLiteral("ALTER TABLE sales_rows ADD COLUMN record %1").arg(blob)) ||
             !Exec(QStringLiteral("ALTER TABLE downloads ADD COLUMN total_value BIGINT NOT NULL DEFAULT 0"))))
            return fail();
        // The second schema kept one download of equal figures only and read
        // periods through indexes the snapshots no longer need.
        if (version == 2 && (!Exec(QStringLiteral("DROP INDEX IF EXISTS downloads_once")) ||
                             !Exec(QStringLiteral("DROP INDEX IF EXISTS sales_rows_goods")) ||
                             !Exec(QStringLiteral("DROP INDEX IF EXISTS sales_rows_download")) ||
                             !Exec(QStringLiteral("DROP INDEX IF EXISTS downloads_taken"))))
            return fail();
        // Counting the old downloads reads them a snapshot at a time.
        if (indexRows && !Exec(snapshotIndex)) return fail();
        if (version < 3 &&
            (!Exec(QStringLiteral("ALTER TABLE downloads ADD COLUMN day %1").arg(date)) ||
             !Exec(postgres_ ? QStringLiteral("UPDATE downloads SET day = substr(taken_at, 1, 10)::date")
                             : QStringLiteral("UPDATE downloads SET day = substr(taken_at, 1, 10)")) ||
             // Times were written as the PC's clock showed them.
             (postgres_ && !Exec(QStringLiteral("ALTER TABLE downloads ALTER COLUMN taken_at TYPE timestamptz USING "
                                                "taken_at::timestamp"))) ||
             !Exec(QStringLiteral("ALTER TABLE downloads ADD COLUMN cleared_at %1").arg(time)) ||
             !Exec(QStringLiteral("ALTER TABLE sales_rows ADD COLUMN sold_quantity BIGINT NOT NULL DEFAULT 0")) ||
             !Exec(QStringLiteral("ALTER TABLE sales_rows ADD COLUMN sold_value BIGINT NOT NULL DEFAULT 0")) ||
             !Exec(QStringLiteral("CREATE TABLE registers (register_unique TEXT PRIMARY KEY, register_number INTEGER "
                                  "NOT NULL, name TEXT)")) ||
             !Exec(QStringLiteral("INSERT INTO registers (register_unique, register_number) SELECT register_unique, "
                                  "MAX(register_number) FROM downloads GROUP BY register_unique")) ||
             !CountOldDownloads() ||
             !Exec(QStringLiteral("DROP TABLE IF EXISTS goods_seen")) || !Exec(GoodsSeenTable()) ||
             !Exec(QStringLiteral("INSERT INTO goods_seen SELECT l.reg, l.number, l.last, n.name, n.grp, n.vat FROM "
                                  "(SELECT d.register_unique AS reg, r.number AS number, MAX(r.download_id) AS last FROM "
                                  "sales_rows r JOIN downloads d ON d.id = r.download_id GROUP BY d.register_unique, "
                                  "r.number) l JOIN sales_rows n ON n.download_id = l.last AND n.number = l.number")) ||
             !Exec(QStringLiteral("UPDATE schema_version SET version = 3"))))
            return fail();
        // The third kept each month's sums; the sums to date serve every
        // period, cut where a register's days follow the order its snapshots
        // were stored in.
        if (!Exec(QStringLiteral("DROP TABLE IF EXISTS sold_months")) || !Exec(SoldToDateTable(postgres_)) ||
            !Exec(QStringLiteral("DROP INDEX IF EXISTS sales_rows_sold")) ||
            !Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS downloads_register ON downloads (register_unique, id)")) ||
            !Exec(QStringLiteral("UPDATE downloads SET day = (SELECT MAX(p.day) FROM downloads p WHERE "
                                 "p.register_unique = downloads.register_unique AND p.id <= downloads.id)")) ||
            !CountSoldToDate() || !Exec(QStringLiteral("UPDATE schema_version SET version = %1").arg(kSchemaVersion)))
            return fail();
    }
    // A period's downloads, and each register's snapshots at its ends, are
    // found by their day.
    if (!Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS downloads_day ON downloads (day, register_unique, id)")) ||
        !Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS downloads_register ON downloads (register_unique, id)")) ||
        (indexRows && !Exec(snapshotIndex)))
        return fail();
    if (!Exec(QStringLiteral("COMMIT"))) return fail();
    return true;
}

// Downloads stored before snapshots were told apart from sales: whether the
// register was cleared between two of them was not written down. Counters that
// went down, or a later day, are taken for a clearing (the usual evening
// download and clearing); two downloads of one day where nothing went down
// are one register read twice (a midday look, a re-read), and the later one
// adds only the growth.
bool SqlSalesHistory::CountOldDownloads() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!Exec(QStringLiteral("UPDATE sales_rows SET sold_quantity = quantity, sold_value = value"))) return false;
    QSqlQuery downloads(db);
    downloads.setForwardOnly(true);
    if (!downloads.exec(QStringLiteral("SELECT id, register_unique, day FROM downloads ORDER BY register_unique, id"))) {
        error_ = downloads.lastError().text();
        return false;
    }
    struct Old {
        qint64 id;
        QString reg;
        QString day;
    };
    QList<Old> all;
    while (downloads.next())
        all << Old{downloads.value(0).toLongLong(), downloads.value(1).toString(), downloads.value(2).toString()};
    downloads.finish();
    QVariantList clearedIds;
    QVariantList growthIds, growthNumbers, growthQuantities, growthValues;
    Counters before;
    for (qsizetype i = 0; i < all.size(); ++i) {
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        rows.prepare(QStringLiteral("SELECT number, quantity, value FROM sales_rows WHERE download_id = ?"));
        rows.addBindValue(all[i].id);
        if (!rows.exec()) {
            error_ = rows.lastError().text();
            return false;
        }
        Counters now;
        while (rows.next()) {
            const Counts c{rows.value(1).toLongLong(), rows.value(2).toLongLong()};
            if (!c.Zero()) now.insert(rows.value(0).toInt(), c);
        }
        const bool follows = i > 0 && all[i - 1].reg == all[i].reg;
        if (follows) {
            if (WentDown(before, now) || all[i - 1].day != all[i].day) {
                clearedIds << all[i - 1].id;
            } else {
                for (auto it = now.cbegin(); it != now.cend(); ++it) {
                    const Counts was = before.value(it.key());
                    const Counts sold = Sold(*it, &was);
                    growthIds << all[i].id;
                    growthNumbers << it.key();
                    growthQuantities << sold.quantity;
                    growthValues << sold.value;
                }
            }
        }
        before = now;
    }
    QSqlQuery q(db);
    if (!clearedIds.isEmpty()) {
        q.prepare(QStringLiteral("UPDATE downloads SET cleared_at = taken_at WHERE id = ?"));
        q.addBindValue(clearedIds);
        if (!q.execBatch()) {
            error_ = q.lastError().text();
            return false;
        }
    }
    if (!growthIds.isEmpty()) {
        q.prepare(QStringLiteral("UPDATE sales_rows SET sold_quantity = ?, sold_value = ? WHERE download_id = ? AND "
                                 "number = ?"));
        for (const QVariantList* list : {&growthQuantities, &growthValues, &growthIds, &growthNumbers})
            q.addBindValue(*list);
        if (!q.execBatch()) {
            error_ = q.lastError().text();
            return false;
        }
    }
    return Exec(QStringLiteral("UPDATE downloads SET total_value = (SELECT COALESCE(SUM(sold_value), 0) FROM "
                               "sales_rows WHERE download_id = downloads.id)"));
}

// Each snapshot's sums to date, from what each snapshot added.
bool SqlSalesHistory::CountSoldToDate() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT d.register_unique, d.id, r.number, r.sold_quantity, r.sold_value FROM "
                                  "downloads d LEFT JOIN sales_rows r ON r.download_id = d.id ORDER BY "
                                  "d.register_unique, d.id"))) {
        error_ = rows.lastError().text();
        return false;
    }
    SoldToDateRows out;
    QMap<int, Counts> toDate;
    QString reg;
    qint64 id = 0;
    auto snapshotDone = [&] {
        for (auto it = toDate.cbegin(); it != toDate.cend(); ++it) out.Add(id, it.key(), *it);
        return out.ids.size() < 100000 || out.Write(db, postgres_, error_);
    };
    while (rows.next()) {
        const QString r = rows.value(0).toString();
        const qint64 d = rows.value(1).toLongLong();
        if (d != id) {
            if (id != 0 && !snapshotDone()) return false;
            if (r != reg) toDate.clear();
            reg = r;
            id = d;
        }
        if (rows.value(2).isNull()) continue;  // a snapshot of no goods
        const Counts sold{rows.value(3).toLongLong(), rows.value(4).toLongLong()};
        if (sold.Zero()) continue;
        Counts& c = toDate[rows.value(2).toInt()];
        c.quantity += sold.quantity;
        c.value += sold.value;
    }
    rows.finish();
    return (id == 0 || snapshotDone()) && out.Write(db, postgres_, error_);
}

StoreResult SqlSalesHistory::Store(const SalesDownload& d, qint64* snapshot) {
    error_.clear();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) {
        error_ = QStringLiteral("historia nie jest otwarta");
        return StoreResult::Failed;
    }
    if (!Exec(postgres_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"))) return StoreResult::Failed;
    auto fail = [&](const QSqlQuery& q) {
        error_ = q.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return StoreResult::Failed;
    };
    QSqlQuery q(db);
    // Two PCs storing one register's snapshots take turns.
    if (postgres_) {
        q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(7473, hashtext(?))"));
        q.addBindValue(d.registerUnique);
        if (!q.exec()) return fail(q);
    }
    // The register's previous snapshot: what its counters were.
    q.prepare(QStringLiteral("SELECT id, cleared_at, day FROM downloads WHERE register_unique = ? ORDER BY id DESC "
                             "LIMIT 1"));
    q.addBindValue(d.registerUnique);
    if (!q.exec()) return fail(q);
    qint64 previous = 0;
    bool cleared = true;
    // A snapshot counts on its own day, or on its predecessor's when dated
    // before it (a PC clock set back): a register's days follow its
    // snapshots' order, which is what a period's sums are cut by.
    QDate day = d.takenAt.toLocalTime().date();
    if (q.next()) {
        previous = q.value(0).toLongLong();
        cleared = !q.value(1).isNull();
        day = qMax(day, q.value(2).toDate());
    }
    Counters before;
    if (previous != 0 && !cleared) {
        q.prepare(QStringLiteral("SELECT number, quantity, value FROM sales_rows WHERE download_id = ?"));
        q.addBindValue(previous);
        if (!q.exec()) return fail(q);
        while (q.next()) {
            const Counts c{q.value(1).toLongLong(), q.value(2).toLongLong()};
            if (!c.Zero()) before.insert(q.value(0).toInt(), c);
        }
    }
    // What each goods had sold by then, to grow by what this one adds.
    QMap<int, Counts> toDate;
    if (previous != 0) {
        q.prepare(QStringLiteral("SELECT number, quantity, value FROM sold_to_date WHERE download_id = ?"));
        q.addBindValue(previous);
        if (!q.exec()) return fail(q);
        while (q.next()) toDate.insert(q.value(0).toInt(), Counts{q.value(1).toLongLong(), q.value(2).toLongLong()});
    }
    const Counters now = CountersOf(d.records);
    if (previous != 0 && !cleared && now == before) {
        // The same counters read again: no sale since.
        Exec(QStringLiteral("ROLLBACK"));
        if (snapshot) *snapshot = previous;
        return StoreResult::AlreadyStored;
    }

    static const Counts kNone;
    QStringList numbers, names, groups, vats, quantities, values;
    QList<QByteArray> records;
    qint64 total = 0;
    for (const QByteArray& r : d.records) {
        if (r.size() < sales::kRecordSize) continue;
        const int n = Number(r);
        const Counts c{Quantity(r), Value(r)};
        // A goods at zero adds nothing, as one the register leaves out ("goods
        // with sales only") does: both downloads of the same counters agree.
        const auto was = before.constFind(n);
        const Counts sold = c.Zero() ? Counts{} : Sold(c, was != before.cend() ? &*was : cleared ? nullptr : &kNone);
        total += sold.value;
        if (!sold.Zero()) {
            Counts& sum = toDate[n];
            sum.quantity += sold.quantity;
            sum.value += sold.value;
        }
        numbers << QString::number(n);
        names << FromCp1250Field(r.constData() + sales::kName, sales::kNameWidth);
        groups << (d.groups.contains(n) ? QString::number(d.groups.value(n)) : QString());
        vats << QString(QChar::fromLatin1(r.at(sales::kVat)));
        quantities << QString::number(c.quantity);
        values << QString::number(c.value);
        records << r.left(sales::kRecordSize);
    }
    q.prepare(QStringLiteral("INSERT INTO registers (register_unique, register_number) VALUES (?, ?) ON CONFLICT "
                             "(register_unique) DO UPDATE SET register_number = excluded.register_number"));
    q.addBindValue(d.registerUnique);
    q.addBindValue(d.registerNumber);
    if (!q.exec()) return fail(q);
    q.prepare(QStringLiteral("INSERT INTO downloads (taken_at, day, register_unique, register_number, kind, "
                             "total_value) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"));
    q.addBindValue(d.takenAt.toUTC().toString(Qt::ISODate));
    q.addBindValue(Day(day));
    q.addBindValue(d.registerUnique);
    q.addBindValue(d.registerNumber);
    q.addBindValue(int(d.kind));
    q.addBindValue(total);
    if (!q.exec() || !q.next()) return fail(q);
    const qint64 id = q.value(0).toLongLong();
    q.finish();

    if (!numbers.isEmpty()) {
        // Rewritten only when named anew: a row rewritten with every download
        // would leave the server a dead copy of each goods a day to step over.
        const QString kSeenAgain = QStringLiteral(
            " ON CONFLICT (register_unique, number) DO UPDATE SET last_download = excluded.last_download, name = "
            "excluded.name, grp = excluded.grp, vat = excluded.vat WHERE goods_seen.name IS DISTINCT FROM excluded.name "
            "OR goods_seen.grp IS DISTINCT FROM excluded.grp OR goods_seen.vat IS DISTINCT FROM excluded.vat");
        if (postgres_) {
            // One statement for the whole snapshot: a round trip per row would
            // make a shop wait a quarter of a second per download.
            q.prepare(QStringLiteral(
                "INSERT INTO sales_rows (download_id, number, name, grp, vat, quantity, value, record) SELECT ?, n, "
                "na, g, v, q, va, decode(r, 'hex') FROM unnest(?::int[], ?::text[], ?::int[], ?::text[], ?::bigint[], "
                "?::bigint[], ?::text[]) AS t(n, na, g, v, q, va, r)"));
            q.addBindValue(id);
            for (const QStringList* list : {&numbers, &names, &groups, &vats, &quantities, &values})
                q.addBindValue(PgArray(*list));
            QStringList hex;  // a bytea array's text: each record in hex
            for (const QByteArray& r : records) hex << QString::fromLatin1(r.toHex());
            q.addBindValue(PgArray(hex));
            if (!q.exec()) return fail(q);
            q.prepare(QStringLiteral("INSERT INTO goods_seen (register_unique, number, last_download, name, grp, vat) "
                                     "SELECT ?, n, ?, na, g, v FROM unnest(?::int[], ?::text[], ?::int[], ?::text[]) AS "
                                     "t(n, na, g, v)") +
                      kSeenAgain);
            q.addBindValue(d.registerUnique);
            q.addBindValue(id);
            for (const QStringList* list : {&numbers, &names, &groups, &vats}) q.addBindValue(PgArray(*list));
            if (!q.exec()) return fail(q);
        } else {
            auto list = [](const QStringList& items, auto convert) {
                QVariantList out;
                out.reserve(items.size());
                for (const QString& i : items) out << convert(i);
                return out;
            };
            const auto integer = [](const QString& i) { return i.isNull() ? QVariant(QMetaType::fromType<int>()) : QVariant(i.toLongLong()); };
            const auto text = [](const QString& i) { return QVariant(i); };
            q.prepare(QStringLiteral("INSERT INTO sales_rows (download_id, number, name, grp, vat, quantity, value, "
                                     "record) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            q.addBindValue(QVariantList(numbers.size(), id));
            q.addBindValue(list(numbers, integer));
            q.addBindValue(list(names, text));
            q.addBindValue(list(groups, integer));
            q.addBindValue(list(vats, text));
            q.addBindValue(list(quantities, integer));
            q.addBindValue(list(values, integer));
            QVariantList blobs;
            for (const QByteArray& r : records) blobs << r;
            q.addBindValue(blobs);
            if (!q.execBatch()) return fail(q);
            q.prepare(QStringLiteral("INSERT INTO goods_seen (register_unique, number, last_download, name, grp, vat) "
                                     "VALUES (?, ?, ?, ?, ?, ?)") +
                      kSeenAgain);
            q.addBindValue(QVariantList(numbers.size(), d.registerUnique));
            q.addBindValue(list(numbers, integer));
            q.addBindValue(QVariantList(numbers.size(), id));
            q.addBindValue(list(names, text));
            q.addBindValue(list(groups, integer));
            q.addBindValue(list(vats, text));
            if (!q.execBatch()) return fail(q);
        }
    }
    SoldToDateRows sums;
    for (auto it = toDate.cbegin(); it != toDate.cend(); ++it) sums.Add(id, it.key(), *it);
    if (!sums.Write(db, postgres_, error_)) {
        const QString why = error_;
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        error_ = why;
        return StoreResult::Failed;
    }
    if (!q.exec(QStringLiteral("COMMIT"))) return fail(q);
    if (snapshot) *snapshot = id;
    return StoreResult::Stored;
}

bool SqlSalesHistory::MarkCleared(qint64 snapshot, const QDateTime& at) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("UPDATE downloads SET cleared_at = ? WHERE id = ?"));
    q.addBindValue(at.toUTC().toString(Qt::ISODate));
    q.addBindValue(snapshot);
    if (q.exec() && q.numRowsAffected() == 1) return true;
    error_ = q.lastError().isValid() ? q.lastError().text() : QStringLiteral("brak pobrania %1").arg(snapshot);
    return false;
}

namespace {

// The registers' filter of a query on a table aliased `alias`, with its values.
QString RegisterFilter(const QString& alias, const QStringList& registers, QVariantList& values) {
    if (registers.isEmpty()) return QStringLiteral("1 = 1");
    QStringList marks;
    for (const QString& r : registers) {
        marks << QStringLiteral("?");
        values << r;
    }
    return alias + QStringLiteral(".register_unique IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The period and register filter of a query on downloads aliased d: the day
// narrows the rows read first.
QString Where(const HistoryQuery& q, QVariantList& values) {
    values << Day(q.from) << Day(q.to);
    return QStringLiteral("d.day >= ? AND d.day <= ? AND ") + RegisterFilter(QStringLiteral("d"), q.registers, values);
}

bool Run(QSqlQuery& query, const QString& sql, const QVariantList& values, QString& error) {
    // Forward only, SQLite keeps no copy of the rows read; the PostgreSQL
    // driver would fetch them one round of its client library each.
    query.setForwardOnly(query.driver()->dbmsType() != QSqlDriver::PostgreSQL);
    if (!query.prepare(sql)) {
        error = query.lastError().text();
        return false;
    }
    for (const QVariant& v : values) query.addBindValue(v);
    if (query.exec()) return true;
    error = query.lastError().text();
    return false;
}

// By goods number, then register. Ordered here, not by the server: ordering
// text by the locale's rules cost more than a whole period's query.
void SortByGoods(QList<GoodsSum>& rows) {
    std::sort(rows.begin(), rows.end(), [](const GoodsSum& a, const GoodsSum& b) {
        return a.number != b.number ? a.number < b.number : a.registerUnique < b.registerUnique;
    });
}

// register, number, quantity, value, name, group, VAT letter
GoodsSum SumFrom(const QSqlQuery& q) {
    GoodsSum s;
    s.registerUnique = q.value(0).toString();
    s.number = q.value(1).toInt();
    s.quantity = q.value(2).toLongLong();
    s.value = q.value(3).toLongLong();
    s.name = q.value(4).toString();
    if (!q.value(5).isNull()) s.group = q.value(5).toInt();
    s.vat = q.value(6).toString();
    return s;
}

}  // namespace

QList<RegisterKey> SqlSalesHistory::Registers() {
    QList<RegisterKey> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!Run(q, QStringLiteral("SELECT register_unique, register_number, name FROM registers ORDER BY register_unique"),
             {}, error_))
        return out;
    while (q.next()) out << RegisterKey{q.value(0).toString(), q.value(1).toInt(), q.value(2).toString()};
    return out;
}

QList<GoodsSum> SqlSalesHistory::Sums(const HistoryQuery& query) {
    QList<GoodsSum> out;
    // Each register's last snapshot before the period and its last one in it.
    QVariantList values{Day(query.from), Day(query.to)};
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!Run(q,
             QStringLiteral("SELECT d.register_unique, MAX(CASE WHEN d.day < ? THEN d.id END), MAX(d.id) FROM "
                            "downloads d WHERE d.day <= ? AND ") +
                 RegisterFilter(QStringLiteral("d"), query.registers, values) +
                 QStringLiteral(" GROUP BY d.register_unique"),
             values, error_))
        return out;
    QStringList ends;
    values.clear();
    while (q.next()) {
        const qint64 before = q.value(1).toLongLong(), last = q.value(2).toLongLong();
        if (last <= before) continue;  // nothing stored in the period
        ends << QStringLiteral("(CAST(? AS TEXT), CAST(? AS BIGINT), CAST(? AS BIGINT))");
        values << q.value(0) << before << last;
    }
    if (ends.isEmpty()) return out;
    // The sums to date at the period's end less those at its start; named,
    // grouped and taxed as in the goods' latest snapshot.
    const QString sql = QStringLiteral(
        "WITH ends(reg, first, last) AS (VALUES %1) "
        "SELECT e.reg, t.number, t.quantity - COALESCE(p.quantity, 0), t.value - COALESCE(p.value, 0), g.name, g.grp, "
        "g.vat FROM ends e JOIN sold_to_date t ON t.download_id = e.last LEFT JOIN sold_to_date p ON p.download_id = "
        "e.first AND p.number = t.number JOIN goods_seen g ON g.register_unique = e.reg AND g.number = t.number "
        "WHERE t.quantity <> COALESCE(p.quantity, 0) OR t.value <> COALESCE(p.value, 0)")
                            .arg(ends.join(QStringLiteral(", ")));
    if (!Run(q, sql, values, error_)) return out;
    while (q.next()) out << SumFrom(q);
    SortByGoods(out);
    return out;
}

QList<PeriodTotal> SqlSalesHistory::Totals(const HistoryQuery& query, bool monthly) {
    QList<PeriodTotal> out;
    QVariantList values;
    const QString where = Where(query, values);
    const QString period = !monthly ? QStringLiteral("d.day")
                           : postgres_ ? QStringLiteral("to_char(d.day, 'YYYY-MM')")
                                       : QStringLiteral("substr(d.day, 1, 7)");
    const QString sql = QStringLiteral("SELECT %1 AS period, SUM(d.total_value) FROM downloads d WHERE %2 "
                                       "GROUP BY period ORDER BY period")
                            .arg(period, where);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!Run(q, sql, values, error_)) return out;
    while (q.next()) {
        const QDate start = monthly ? QDate::fromString(q.value(0).toString() + QStringLiteral("-01"), Qt::ISODate)
                                    : q.value(0).toDate();
        out << PeriodTotal{start, q.value(1).toLongLong()};
    }
    return out;
}

QList<GoodsSum> SqlSalesHistory::Unsold(const HistoryQuery& query, const QList<GoodsSum>& sums) {
    QList<GoodsSum> out;
    QSet<std::pair<QString, int>> sold;
    for (const GoodsSum& s : sums)
        if (s.quantity != 0) sold.insert({s.registerUnique, s.number});
    QVariantList values;
    const QString where = RegisterFilter(QStringLiteral("g"), query.registers, values);
    // Every goods the registers ever reported, named as in its latest download.
    const QString sql = QStringLiteral(
        "SELECT g.register_unique, g.number, 0, 0, g.name, g.grp, g.vat FROM goods_seen g WHERE %1")
                            .arg(where);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!Run(q, sql, values, error_)) return out;
    while (q.next()) {
        const GoodsSum s = SumFrom(q);
        if (!sold.contains({s.registerUnique, s.number})) out << s;
    }
    SortByGoods(out);
    return out;
}

QList<StoredDownload> SqlSalesHistory::DownloadList(const HistoryQuery& query) {
    QList<StoredDownload> out;
    QVariantList values;
    const QString sql = QStringLiteral("SELECT d.id, d.taken_at, d.register_unique, d.register_number, d.kind, "
                                       "(SELECT COUNT(*) FROM sales_rows r WHERE r.download_id = d.id), d.total_value, "
                                       "d.cleared_at IS NOT NULL FROM downloads d WHERE %1 ORDER BY d.id")
                            .arg(Where(query, values));
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!Run(q, sql, values, error_)) return out;
    while (q.next()) {
        StoredDownload d;
        d.id = q.value(0).toLongLong();
        // The server gives a time; the file gives what was written: UTC with
        // its "Z", or the PC's clock for the oldest downloads.
        d.takenAt = q.value(1).metaType().id() == QMetaType::QDateTime
                        ? q.value(1).toDateTime()
                        : QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
        d.registerUnique = q.value(2).toString();
        d.registerNumber = q.value(3).toInt();
        d.kind = uint8_t(q.value(4).toInt());
        d.goods = q.value(5).toInt();
        d.value = q.value(6).toLongLong();
        d.cleared = q.value(7).toBool();
        out << d;
    }
    return out;
}

int SqlSalesHistory::Downloads() {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!Run(q, QStringLiteral("SELECT COUNT(*) FROM downloads"), {}, error_) || !q.next()) return -1;
    return q.value(0).toInt();
}

QList<QByteArray> SqlSalesHistory::LatestRecords(const QString& registerUnique) {
    QList<QByteArray> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!Run(q, QStringLiteral("SELECT record FROM sales_rows WHERE download_id = (SELECT MAX(id) FROM downloads WHERE "
                               "register_unique = ?) ORDER BY number"),
             {registerUnique}, error_))
        return out;
    while (q.next()) out << q.value(0).toByteArray();
    return out;
}

extern "C" Q_DECL_EXPORT SalesHistory* NewTuvoSalesHistory(const HistoryLocation& where) {
    return new SqlSalesHistory(where);
}
