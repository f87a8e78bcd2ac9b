/*
 * Resolves where the sales history lives and offers helpers that work on its results. A location
 * is either a SQLite file or a PostgreSQL URL, read from opcje.ini or given as text.
 * ParsePostgresUrl takes the URL apart, both for connecting and for Describe, which shows the URL
 * without its password. SalesHistory::At gets the storage implementation from a loadable module
 * and falls back to a bare SalesHistory that carries the load error. SumAcrossRegisters folds
 * per-register rows into totals, and HistoryCsv writes rows as semicolon-separated text.
 */
#include "history/saleshistory.h"

#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

#include "common/modules.h"
#include "common/numbers.h"
#include "common/text.h"

namespace {
const QString kSection = QStringLiteral("Historia sprzedaży/Polaczenie");
}  // namespace

PostgresAddress ParsePostgresUrl(const QString& url) {
    // Taken apart by hand: a password is whatever lies between the first ":"
    // of the part before the last "@" and that "@", whatever its characters
    // ("#", "/", "@" and "?" included), so it never ends up in a host name,
    // a fragment or a message.
    PostgresAddress out;
    QString rest = url.mid(url.indexOf(QLatin1String("://")) + 3);
    // Searching for the last "@" lets the password hold "@": in "u:p@ss@db:5433/shop" the user is
    // "u" and the password "p@ss".
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString user = rest.left(at);
        const qsizetype colon = user.indexOf(QLatin1Char(':'));
        out.user = QUrl::fromPercentEncoding(user.left(colon).toUtf8());
        // With no ":" the whole user part is the user name and the password stays empty.
        if (colon >= 0) out.password = QUrl::fromPercentEncoding(user.mid(colon + 1).toUtf8());
        rest = rest.mid(at + 1);
    }
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    const QUrlQuery query(question >= 0 ? rest.mid(question + 1) : QString());
    if (question >= 0) rest = rest.left(question);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    out.database = slash >= 0 ? QUrl::fromPercentEncoding(rest.mid(slash + 1).toUtf8()) : QString();
    QString host = slash >= 0 ? rest.left(slash) : rest;
    const qsizetype portColon = host.lastIndexOf(QLatin1Char(':'));
    // A host ending in "]" is a bracketed address without a port, so its inner colons are not a
    // port separator.
    if (portColon >= 0 && !host.endsWith(QLatin1Char(']'))) {
        bool ok = false;
        const int port = host.mid(portColon + 1).toInt(&ok);
        // A port outside 1..65535 or not a number is dropped, though the text after the colon is
        // still cut from the host.
        if (ok && port > 0 && port < 65536) out.port = port;
        host = host.left(portColon);
    }
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        // The host parameter is not passed on; it replaces the host taken from the authority part
        // instead.
        if (name == QLatin1String("host")) continue;
        // The driver joins the parameters with ";": a value may not hold one.
        if (PostgresUrlParameters().contains(name) && !value.contains(QLatin1Char(';'))) out.parameters.append({name, value});
        else out.unusable << name;
    }
    out.host = query.hasQueryItem(QStringLiteral("host"))
                   ? query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded)
                   : QUrl::fromPercentEncoding(host.toUtf8());
    // hostPart and pathAndQuery keep their raw, still-encoded text. For
    // "u:p@ss@db:5433/shop?sslmode=require" they are "db:5433" and "/shop?sslmode=require", which
    // Describe joins back without the password.
    out.hostPart = slash >= 0 ? rest.left(slash) : rest;
    // With no "@", at is -1 and mid(0) keeps the whole remainder.
    out.pathAndQuery = url.mid(url.indexOf(QLatin1String("://")) + 3).mid(at + 1).mid(out.hostPart.size());
    return out;
}

QStringList PostgresUrlParameters() {
    return {QStringLiteral("sslmode"),     QStringLiteral("sslrootcert"),     QStringLiteral("sslcert"),
            QStringLiteral("sslkey"),      QStringLiteral("sslcrl"),          QStringLiteral("connect_timeout"),
            QStringLiteral("options"),     QStringLiteral("application_name"), QStringLiteral("target_session_attrs")};
}

QString HistoryLocation::Describe() const {
    // A SQLite location is described by its file path alone.
    if (!IsPostgres()) return sqliteFile;
    const PostgresAddress a = ParsePostgresUrl(postgresUrl);
    const QString scheme = postgresUrl.left(postgresUrl.indexOf(QLatin1String("://")) + 3);
    // The user is re-encoded and the password is left out entirely, so the text can go into
    // messages.
    return scheme + (a.user.isEmpty() ? QString() : QString::fromUtf8(QUrl::toPercentEncoding(a.user)) + QLatin1Char('@')) +
           a.hostPart + a.pathAndQuery;
}

HistoryLocation DefaultHistoryLocation(const QString& directory) {
    const QSettings ini(directory + QStringLiteral("/opcje.ini"), QSettings::IniFormat);
    const QString server = ini.value(kSection).toString().trimmed();
    // A server entry in the ini overrides the default; text without a PostgreSQL scheme is taken
    // as a SQLite file path.
    if (!server.isEmpty()) return HistoryLocationFrom(server);
    return HistoryLocation{directory + QStringLiteral("/historia.sqlite"), {}};
}

HistoryLocation HistoryLocationFrom(const QString& text) {
    // Only the two scheme prefixes select PostgreSQL; any other text, including an empty one,
    // becomes a file path.
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://")))
        return HistoryLocation{{}, text};
    return HistoryLocation{text, {}};
}

std::unique_ptr<SalesHistory> SalesHistory::At(const HistoryLocation& where) {
    QString why;
    const auto make =
        reinterpret_cast<NewSalesHistoryEntry>(ModuleEntry("zelk-tuvo-history", TUVO_SALES_HISTORY_ENTRY, &why));
    // The module's factory builds the real implementation; ownership passes to the returned
    // pointer.
    if (make) return std::unique_ptr<SalesHistory>(make(where));
    // Without the module, callers still get an object, whose error carries the reason the module
    // could not be loaded.
    std::unique_ptr<SalesHistory> none(new SalesHistory(where));
    none->error_ = why;
    return none;
}

// The sums for the same query are worked out first and passed to the two-argument overload.
QList<GoodsSum> SalesHistory::Unsold(const HistoryQuery& q) { return Unsold(q, Sums(q)); }

// Rows must come grouped by goods number, since only adjacent rows with equal numbers are
// compared.
QList<GoodsSum> SumAcrossRegisters(const QList<GoodsSum>& rows, bool* merged) {
    if (merged) *merged = false;
    QList<GoodsSum> out;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i + 1;
        bool alike = true;
        while (j < rows.size() && rows[j].number == rows[i].number) {
            alike = alike && rows[j].name.trimmed() == rows[i].name.trimmed();
            ++j;
        }
        // A run is merged only when all its names match after trimming. For example, 5 "Chleb" qty
        // 2 on register A and 5 "Chleb" qty 3 on B become one row with qty 5 and no register. If
        // the names differ, the rows stay separate.
        if (j - i > 1 && alike) {
            GoodsSum sum = rows[i];
            sum.registerUnique.clear();
            for (qsizetype k = i + 1; k < j; ++k) {
                sum.quantity += rows[k].quantity;
                sum.value += rows[k].value;
                // The first row of the run that has a group supplies the group.
                if (!sum.group) sum.group = rows[k].group;
            }
            out << sum;
            if (merged) *merged = true;
        } else {
            // A single row, or a run whose names differ, is copied unchanged.
            out << rows.mid(i, j - i);
        }
        i = j;
    }
    return out;
}

QByteArray HistoryCsv(const QList<GoodsSum>& rows, const HistoryQuery& q, bool utf8) {
    // A ";" in a name would shift the columns.
    auto cell = [](QString text) { return text.replace(QLatin1Char(';'), QLatin1Char(',')); };
    QStringList registers;
    for (const QString& r : q.registers)
        if (!r.isEmpty()) registers << r;
    QString out = QStringLiteral("Historia sprzedaży;%1;%2;Kasy: %3;\n")
                      .arg(q.from.toString(Qt::ISODate), q.to.toString(Qt::ISODate),
                           q.registers.isEmpty() ? QStringLiteral("wszystkie") : cell(registers.join(QStringLiteral(", "))));
    out += QStringLiteral("Numer;Nazwa;Grupa;PTU;Ilość;Wartość;Kasa;\n");
    for (const GoodsSum& r : rows)
        out += QString::number(r.number) + QLatin1Char(';') + cell(r.name) + QLatin1Char(';') +
               (r.group ? QString::number(*r.group) : QString()) + QLatin1Char(';') + cell(r.vat) + QLatin1Char(';') +
               FormatQuantity(r.quantity) + QLatin1Char(';') + FormatHundredths(r.value) + QLatin1Char(';') +
               (r.registerUnique.isEmpty() ? QStringLiteral("razem") : cell(r.registerUnique)) + QStringLiteral(";\n");
    // UTF-8 output gets three fixed leading bytes before the text; otherwise the text is converted
    // by ToCp1250.
    return utf8 ? QByteArray("\xEF\xBB\xBF") + out.toUtf8() : ToCp1250(out);
}
