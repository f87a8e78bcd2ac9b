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
// The location the program and the command line use: the "Historia sprzedaży"
// section of opcje.ini in `directory` when it names a server, else
// historia.sqlite there.
HistoryLocation DefaultHistoryLocation(const QString& directory);
// A location from the command line's --history: a postgresql:// URL, or a file.
HistoryLocation HistoryLocationFrom(const QString& text);

// One download as the register sent it.
struct SalesDownload {
    QDateTime takenAt;            // when it was read (stored in UTC)
    QString registerUnique;       // the information record's unique number
    int registerNumber = 0;
    uint8_t kind = 'X';           // 'X' goods with sales only, 'Y' every goods
    QList<QByteArray> records;    // the 53-byte sales records, as received
    QHash<int, int> groups;       // goods number -> group, where the PC database knows it
};

// A goods' sales summed over a period.
struct GoodsSum {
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
};
struct HistoryQuery {
    QDate from, to;                 // both days included
    QStringList registers;          // unique numbers; empty: every register
};

enum class StoreResult { Stored, AlreadyStored, Failed };

class SalesHistory {
public:
    static constexpr int kSchemaVersion = 2;

    explicit SalesHistory(const HistoryLocation& where);
    ~SalesHistory();
    SalesHistory(const SalesHistory&) = delete;
    SalesHistory& operator=(const SalesHistory&) = delete;

    // Connects and brings the schema to the current version; false with the
    // reason in Error().
    bool Open();
    QString Error() const { return error_; }
    int SchemaVersion();

    // One download as one transaction; a download already stored (the same
    // register, the same kind and the same counters) is not stored again.
    StoreResult Store(const SalesDownload& download);

    QList<RegisterKey> Registers();
    // The goods sold in the period, summed over its downloads, by number.
    QList<GoodsSum> Sums(const HistoryQuery& q);
    // The value of each day (or month) of the period that has downloads.
    QList<PeriodTotal> Totals(const HistoryQuery& q, bool monthly);
    // Goods the history knows for the registers (any time) that sold nothing in
    // the period: number and last known name.
    QList<GoodsSum> Unsold(const HistoryQuery& q);
    // The same from the period's sums already read.
    QList<GoodsSum> Unsold(const HistoryQuery& q, const QList<GoodsSum>& sums);
    int Downloads();
    // The records of the register's latest download, as received.
    QList<QByteArray> LatestRecords(const QString& registerUnique);

private:
    bool Exec(const QString& sql);
    bool Migrate();
    QString connection_;
    HistoryLocation where_;
    QString error_;
    bool postgres_ = false;
};

// The counters of a download that tell it apart: its kind and each record's
// number, quantity and value (names and the time of reading do not count).
QString DownloadFingerprint(uint8_t kind, const QList<QByteArray>& records);

// "Numer;Nazwa;Grupa;PTU;Ilość;Wartość;" and a line per goods, LF line ends,
// Windows-1250 as the sales CSV.
QByteArray HistoryCsv(const QList<GoodsSum>& rows);
