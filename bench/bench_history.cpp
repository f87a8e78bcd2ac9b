// The sales history of a chain: every register's evening download of 2000 goods,
// cleared after each, for years (10 registers x 3 years by default; --registers
// N, --years Y). Storing one download, a month's and a year's sums, the unsold
// goods, the history window's first paint, and the bytes a row takes; on SQLite,
// or with --postgres on a PostgreSQL server of its own (--analyze: its planner's
// statistics gathered first, as autovacuum does on a live server). `--screenshot FILE`
// also saves the window (each tab) as PNG files for a look.
#include <QApplication>
#include <QDateEdit>
#include <QRadioButton>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cstdio>

#include "common/appstate.h"
#include "common/clock.h"
#include "common/text.h"
#include "history/Historiasprzedazy.h"
#include "history/saleshistory.h"
#include "image/workimage.h"
#include "link/registerlink.h"
#include "benchlink.h"
#include "reports/sales.h"
#include "common/services.h"
#include "support/pgserver.h"

namespace {

// Builds one zero-filled sales record: the goods number in two bytes, low byte first (300 gives
// 0x2C, 0x01), the name in CP1250, a VAT letter, and quantity and value as four little-endian
// bytes each. Goods here run from 1 to 2000, so the number always fits in two bytes.
QByteArray SalesRecord(int number, uint32_t quantity, uint32_t value) {
    QByteArray r(sales::kRecordSize, '\0');
    r[0] = char(number & 0xFF);
    r[1] = char(number >> 8);
    const QByteArray name = ToCp1250(QStringLiteral("Towar numer %1").arg(number));
    r.replace(sales::kName, name.size(), name);
    // The letter cycles A to D with the number: goods 7 gets 'D' and goods 2000 gets 'A'.
    r[sales::kVat] = 'A' + char(number % 4);
    for (int i = 0; i < 4; ++i) {
        // Shifting by 8 * i takes byte i, low first: 10000 is written as 0x10, 0x27, 0, 0.
        r[sales::kQuantity + i] = char(quantity >> (8 * i));
        r[sales::kValue + i] = char(value >> (8 * i));
    }
    return r;
}

// An evening's download: every goods, sales varying by register, goods,
// weekday and season.
SalesDownload Evening(const QDate& day, int reg) {
    SalesDownload d;
    // The minute is the register index, so each register's download on one day has its own time.
    d.takenAt = QDateTime(day, QTime(20, reg));
    // The index plus 100 is padded to nine digits: register 0 is ZTV000000100, the one the
    // single-register sums pick below.
    d.registerUnique = QStringLiteral("ZTV%1").arg(100 + reg, 9, 10, QLatin1Char('0'));
    d.registerNumber = reg + 1;
    for (int n = 1; n <= 2000; ++n) {
        // The base runs from 10 to 39, plus 15 on Saturday and Sunday (days 6 and 7).
        const int seasonal = 10 + (day.dayOfYear() * 7 + n * 13 + reg * 5) % 30 + (day.dayOfWeek() >= 6 ? 15 : 0);
        // Every ninth goods sells nothing. The rest scale down by number: goods 1 sells the base
        // times 5 and goods 2000 the base alone, so a base of 20 gives goods 1 100 pieces, stored
        // as quantity 1000000 and value 100 × 100 = 10000.
        const uint32_t pieces = (n % 9 == 0) ? 0 : uint32_t(seasonal * (1 + (2000 - n) / 400));
        d.records << SalesRecord(n, pieces * 10000, pieces * uint32_t(99 + n % 700));
        // Each goods falls into one of groups 1 to 20.
        d.groups.insert(n, 1 + n % 20);
    }
    return d;
}

// A timer that starts when constructed; Elapsed gives milliseconds with sub-millisecond
// resolution.
class Ms {
public:
    Ms() { t_.start(); }
    double Elapsed() const { return t_.nsecsElapsed() / 1e6; }

private:
    QElapsedTimer t_;
};

// min, median and max of five runs of `run`, as one row.
template <typename Run>
void Row(const char* figure, const QString& driver, const char* note, Run run) {
    QList<double> times;
    for (int i = 0; i < 5; ++i) {
        const Ms t;
        run();
        times << t.Elapsed();
    }
    // After sorting the five times, index 2 is the median.
    std::sort(times.begin(), times.end());
    std::printf("history (%s): %s (ms)\t%.1f\t%.1f\t%.1f\t%s\n", qPrintable(driver), figure, times.first(), times[2],
                times.last(), note);
    // The flush lets each row appear while later rows are still running, even when stdout is
    // piped.
    std::fflush(stdout);
}

// Index 0 is the program's own name, so `at > 0` means the option was given. A missing or
// non-numeric value after it reads as 0, which the bounds in main raise to 1.
int Option(const QStringList& arguments, const QString& name, int fallback) {
    const int at = arguments.indexOf(name);
    return at > 0 ? arguments.value(at + 1).toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int shot = arguments.indexOf(QStringLiteral("--screenshot"));
    const int registers = qBound(1, Option(arguments, QStringLiteral("--registers"), 10), 100);
    const int years = qBound(1, Option(arguments, QStringLiteral("--years"), 3), 10);
    const bool postgres = arguments.contains(QStringLiteral("--postgres"));
    QTemporaryDir dir;
    std::unique_ptr<PgServer> server;
    // The default is a SQLite file in the temporary directory; --postgres swaps it for a fresh
    // database on its own server.
    HistoryLocation where{dir.filePath(QStringLiteral("historia.sqlite")), {}};
    if (postgres) {
        server = std::make_unique<PgServer>();
        if (!server->Running()) {
            std::fprintf(stderr, "%s\n", qPrintable(server->Error()));
            return 1;
        }
        where = HistoryLocation{{}, server->NewDatabase()};
    }
    const QString driver = postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    const QString size = QStringLiteral("%1 registers x %2 years").arg(registers).arg(years);
    // A fixed last day gives the same calendar each run. `first` is the day after the same day
    // `years` years earlier, so three years give exactly three years of evenings, both ends
    // included.
    const QDate last(2026, 12, 10);
    const QDate first = last.addYears(-years).addDays(1);
    QList<double> stores;
    {
        // The history is used only inside this block, so it is gone before the window below opens
        // the same history.
        const auto h = SalesHistory::At(where);
        if (!h->Open()) {
            std::fprintf(stderr, "%s\n", qPrintable(h->Error()));
            return 1;
        }
        qint64 rows = 0;
        for (QDate day = first; day <= last; day = day.addDays(1))
            for (int reg = 0; reg < registers; ++reg) {
                const SalesDownload d = Evening(day, reg);
                qint64 snapshot = 0;
                // Only the store and the marking as cleared are timed; building the download is
                // outside the timer. Any failure ends the run with exit code 1.
                const Ms t;
                if (h->Store(d, &snapshot) != StoreResult::Stored || !h->MarkCleared(snapshot, d.takenAt)) {
                    std::fprintf(stderr, "%s\n", qPrintable(h->Error()));
                    return 1;
                }
                stores << t.Elapsed();
                rows += d.records.size();
            }
        // The last month's stores: what a shop waits for with the history full.
        QList<double> late = stores.mid(stores.size() - 30 * registers);
        std::sort(late.begin(), late.end());
        std::printf("history (%s): storing one 2000-goods download (ms)\t%.1f\t%.1f\t%.1f\t%s, the last month\n",
                    qPrintable(driver), late.first(), late[late.size() / 2], late.last(), qPrintable(size));
        // There is only one file size, so the same quotient fills the min, median and max columns.
        if (!postgres)
            std::printf("history (SQLite): file bytes per goods row\t%.0f\t%.0f\t%.0f\t%lld rows\n",
                        double(QFileInfo(where.sqliteFile).size()) / double(rows),
                        double(QFileInfo(where.sqliteFile).size()) / double(rows),
                        double(QFileInfo(where.sqliteFile).size()) / double(rows), rows);
        std::fflush(stdout);
        if (arguments.contains(QStringLiteral("--analyze"))) {
            // A separate connection named "analyze" is built from the URL: the host comes from its
            // query, the database from its path without the leading slash, and the user from the
            // URL.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("analyze"));
            const QUrl url(where.postgresUrl);
            db.setHostName(QUrlQuery(url).queryItemValue(QStringLiteral("host")));
            db.setDatabaseName(url.path().mid(1));
            db.setUserName(url.userName());
            if (db.open()) QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        }
        const QString one = QStringLiteral("ZTV000000100");
        // `month` is the first of the last day's month, so lastMonth up to the day before it is
        // the whole previous calendar month.
        const QDate month(last.year(), last.month(), 1);
        const QDate lastMonth = month.addMonths(-1);
        Row("a month's sums, one register", driver, qPrintable(size), [&] {
            h->Sums({lastMonth, month.addDays(-1), {one}});
        });
        Row("a month's sums, every register", driver, qPrintable(size), [&] {
            h->Sums({lastMonth, month.addDays(-1), {}});
        });
        Row("this month so far, every register", driver, qPrintable(size), [&] { h->Sums({month, last, {}}); });
        // The last day is the 10th of its month, so these 30 days span two months.
        Row("30 days across two months, every register", driver, qPrintable(size), [&] {
            h->Sums({last.addDays(-29), last, {}});
        });
        Row("a year's sums, every register", driver, qPrintable(size), [&] {
            // 2000 / 9 is 222 goods that never sell, so a year should yield 1778 sums per
            // register: 17780 rows for the default 10 registers.
            if (h->Sums({last.addYears(-1).addDays(1), last, {}}).size() != registers * (2000 - 2000 / 9))
                std::fprintf(stderr, "unexpected sums\n");
        });
        Row("a year's unsold goods, every register", driver, qPrintable(size), [&] {
            h->Unsold({last.addYears(-1).addDays(1), last, {}});
        });
        // With --keep, the SQLite file stays after exit and its path is printed.
        if (arguments.contains(QStringLiteral("--keep")) && !postgres) {
            dir.setAutoRemove(false);
            std::fprintf(stderr, "kept %s\n", qPrintable(where.sqliteFile));
        }
    }

    SilentPrompts prompts;
    SystemClock clock;
    RegisterLink link(prompts, clock);
    WorkImage image;
    AppState state;
    // The window gets the temporary directory the SQLite history was written to.
    state.historyDirectory = dir.path();
    if (postgres) {
        QFile ini(dir.filePath(QStringLiteral("opcje.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Historia sprzeda\xc5\xbcy]\nPolaczenie=" + where.postgresUrl.toUtf8() + '\n');
    }
    Services services{image, link, state, prompts, clock};
    THistoriaSprzedazy window(services);
    window.DateEdit1->setDate(last.addYears(-1).addDays(1));
    window.DateEdit2->setDate(last);
    window.RadioButton2->setChecked(true);
    // One measurement covers the show, a synchronous repaint and the queued events; it fills all
    // three columns.
    const Ms t;
    window.show();
    window.repaint();
    QApplication::processEvents();
    const double paint = t.Elapsed();
    std::printf("history (%s): window's first paint, a year of every register (ms)\t%.1f\t%.1f\t%.1f\t%s, "
                "monthly chart\n",
                qPrintable(driver), paint, paint, paint, qPrintable(size));
    if (shot > 0) {
        // The file name after --screenshot is the base, "historia" by default. Each tab is saved
        // at 1200 × 720 as base-index.png, for example historia-0.png.
        const QString base = arguments.value(shot + 1, QStringLiteral("historia"));
        window.resize(1200, 720);
        for (int tab = 0; tab < window.PageControl1->count(); ++tab) {
            window.PageControl1->setCurrentIndex(tab);
            QApplication::processEvents();
            window.grab().save(QStringLiteral("%1-%2.png").arg(base).arg(tab));
        }
    }
    return 0;
}
