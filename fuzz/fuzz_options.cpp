// opcje.ini of any content, and any history server's URL: the options read are
// their defaults or what the file says, the history is a file or a server on a
// real port, and what names the server in a message never shows its password.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdint>

#include "common/appstate.h"
#include "common/options.h"
#include "fuzzsupport.h"
#include "history/saleshistory.h"

namespace {

// What follows the URL's scheme, split at the password as written: the part
// of the user's between its first ":" and the last "@".
struct Written {
    QString password, others;
};
Written SplitAtPassword(const QString& url) {
    const QString rest = url.mid(url.indexOf(QLatin1String("://")) + 3);
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    const qsizetype colon = at < 0 ? -1 : rest.left(at).indexOf(QLatin1Char(':'));
    if (colon < 0) return {QString(), rest};
    return {rest.mid(colon + 1, at - colon - 1), rest.left(colon) + rest.mid(at)};
}

void CheckServer(const QString& url) {
    const PostgresAddress a = ParsePostgresUrl(url);
    Require(a.port > 0 && a.port < 65536);
    // What follows the scheme, as shown and as written without the password.
    const QString described = HistoryLocation{{}, url}.Describe();
    const QString shown = described.mid(described.indexOf(QLatin1String("://")) + 3);
    const auto [written, others] = SplitAtPassword(url);
    // A password that also stands elsewhere in the URL (a user, a host of the
    // same letters) may be shown there; a short one is in too many words to
    // tell; any other never shows, written or decoded.
    for (const QString& secret : {written, a.password}) {
        if (secret.size() < 4 || others.contains(secret) ||
            QUrl::fromPercentEncoding(others.toUtf8()).contains(secret))
            continue;
        Require(!shown.contains(secret));
        Require(!QUrl::fromPercentEncoding(shown.toUtf8()).contains(secret));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDir dir;
    Require(dir.isValid());
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(qMin<size_t>(size, 4096)));
    QFile ini(dir.filePath(QStringLiteral("opcje.ini")));
    Require(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Require(ini.write(bytes) == bytes.size());
    ini.close();
    AppState app;
    LoadOptions(app, dir.path());
    const HistoryLocation where = DefaultHistoryLocation(dir.path());
    if (where.IsPostgres())
        CheckServer(where.postgresUrl);
    else
        Require(!where.sqliteFile.isEmpty());
    // The same bytes as what follows a URL's scheme.
    CheckServer(QStringLiteral("postgresql://") + QString::fromUtf8(bytes));
    return 0;
}
