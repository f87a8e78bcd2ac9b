#pragma once
// The sales history: every sales download kept in a database, so that figures
// the register forgets when its sales are cleared stay answerable (what sold in
// a period, which goods never sell, how one month compares with another). An
// SQLite file beside the program's settings by default; a PostgreSQL server
// when a chain of shops shares one. No widgets.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

// Where the history lives: an SQLite file, or a PostgreSQL connection given as
// postgresql://user:password@host:port/database (a host of "" with
// ?host=/socket/folder for a Unix socket).
struct HistoryLocation {
    QString sqliteFile;
    QString postgresUrl;
    bool IsPostgres() const { return !postgresUrl.isEmpty(); }
    QString Describe() const;
};
// A postgresql:// URL's parts, percent-decoded.
struct PostgresAddress {
    QString user, password, host, database;
    int port = 5432;
    QString hostPart;       // as written, for messages
    QString pathAndQuery;   // "/database?…" as written, for messages
    // The connection parameters of the query the driver takes (sslmode,
    // connect_timeout, options, ...), and those it does not: refused, never
    // left out in silence (a sslmode=require dropped would connect without SSL).
    QList<QPair<QString, QString>> parameters;
    QStringList unusable;
};
// The query parameters a history address may carry besides host.
QStringList PostgresUrlParameters();
PostgresAddress ParsePostgresUrl(const QString& url);

// The location the program and the command line use: the "Historia sprzedaży"
// section of opcje.ini in `directory` when it names a server, else
// historia.sqlite there.
HistoryLocation DefaultHistoryLocation(const QString& directory);
// A location from the command line's --history: a postgresql:// URL, or a file.
HistoryLocation HistoryLocationFrom(const QString& text);

// One download as the register sent it: a snapshot of its sales counters,
// which grow until the register's sales are cleared.
struct SalesDownload {
    QDateTime takenAt;            // when it was read
    QString registerUnique;       // the information record's unique number
    int registerNumber = 0;
    uint8_t kind = 'X';           // 'X' goods with sales only, 'Y' every goods
    QList<QByteArray> records;    // the 53-byte sales records, as received
    QHash<int, int> groups;       // goods number -> group, where the PC database knows it
};

// A goods' sales summed over a period: the goods of one register (a number
// means different goods in different registers), or of several where every
// one of them names it alike (registerUnique empty).
struct GoodsSum {
    QString registerUnique;
    int number = 0;
    QString name;
    std::optional<int> group;
    QString vat;
    qint64 quantity = 0;   // in ten-thousandths
    qint64 value = 0;      // in hundredths
};
struct PeriodTotal {
    QDate start;           // the day, or the first day of the month
    qint64 value = 0;
};
struct RegisterKey {
    QString unique;
    int number = 0;
    QString name;          // as the user named it, where known
};
struct HistoryQuery {
    QDate from, to;                 // both days included
    QStringList registers;          // unique numbers; empty: every register
};
// One stored snapshot, for a list of what the history holds.
struct StoredDownload {
    qint64 id = 0;
    QDateTime takenAt;
    QString registerUnique;
    int registerNumber = 0;
    uint8_t kind = 'X';
    int goods = 0;                  // records received
    qint64 value = 0;               // the sales it added, in hundredths
    bool cleared = false;           // the register's sales were cleared right after it
};

enum class StoreResult { Stored, AlreadyStored, Failed };

// A sales history. Its database work is a module of its own, with Qt's SQL
// library; this class stands for a history that module cannot be loaded for,
// whose Open() fails saying why.
class SalesHistory {
public:
    static constexpr int kSchemaVersion = 4;

    // The history at `where`, not yet opened.
    static std::unique_ptr<SalesHistory> At(const HistoryLocation& where);
    virtual ~SalesHistory() = default;
    SalesHistory(const SalesHistory&) = delete;
    SalesHistory& operator=(const SalesHistory&) = delete;

    // Connects and brings the schema to the current version; false with the
    // reason in Error().
    virtual bool Open() { return false; }
    QString Error() const { return error_; }
    const HistoryLocation& Location() const { return where_; }
    virtual int SchemaVersion() { return 0; }

    // Keeps a snapshot as one transaction, with the sales it adds: per goods the
    // growth of its counters since the register's previous snapshot, or the
    // counters whole after a clearing or where they went down (a zeroing made
    // at the register). Counters equal to the previous snapshot's, with no
    // clearing since, add nothing and are not stored again. `snapshot` gets the
    // stored snapshot the register's counters now equal.
    virtual StoreResult Store(const SalesDownload&, qint64* /*snapshot*/ = nullptr) { return StoreResult::Failed; }
    // The register's sales were cleared right after `snapshot`: its next
    // snapshot counts from zero.
    virtual bool MarkCleared(qint64, const QDateTime&) { return false; }

    virtual QList<RegisterKey> Registers() { return {}; }
    // The goods sold in the period, per register and goods number, named as in
    // the register's latest snapshot: what each goods had sold by the
    // register's last snapshot of the period less what it had by its last one
    // before it.
    virtual QList<GoodsSum> Sums(const HistoryQuery&) { return {}; }
    // The value sold each day (or month) of the period that has downloads.
    virtual QList<PeriodTotal> Totals(const HistoryQuery&, bool /*monthly*/) { return {}; }
    // Goods the registers reported (any time) that sold nothing in the period,
    // per register.
    QList<GoodsSum> Unsold(const HistoryQuery& q);
    // The same from the period's sums already read.
    virtual QList<GoodsSum> Unsold(const HistoryQuery&, const QList<GoodsSum>& /*sums*/) { return {}; }
    // The snapshots taken in the period, oldest first.
    virtual QList<StoredDownload> DownloadList(const HistoryQuery&) { return {}; }
    virtual int Downloads() { return -1; }
    // The records of the register's latest download, as received.
    virtual QList<QByteArray> LatestRecords(const QString&) { return {}; }

protected:
    explicit SalesHistory(const HistoryLocation& where) : where_(where) {}
    HistoryLocation where_;
    QString error_;
};

// The module's entry, looked up by this name.
#define TUVO_SALES_HISTORY_ENTRY "NewTuvoSalesHistory"
using NewSalesHistoryEntry = SalesHistory* (*)(const HistoryLocation& where);

// Rows of several registers as one list: the goods of one number summed into
// one row where every register names it alike, one row per register where the
// names differ. `merged` is set when some row sums several registers.
QList<GoodsSum> SumAcrossRegisters(const QList<GoodsSum>& rows, bool* merged = nullptr);

// "Historia sprzedaży;FROM;TO;Kasy: …;" naming what the figures are of, then
// "Numer;Nazwa;Grupa;PTU;Ilość;Wartość;Kasa;" and a line per goods, LF line
// ends; Windows-1250 as the sales CSV, or UTF-8 with a byte-order mark.
QByteArray HistoryCsv(const QList<GoodsSum>& rows, const HistoryQuery& q, bool utf8 = false);
