// opcje.ini of any content, and any history server's URL: the options read are
// their defaults or what the file says, the history is a file or a server on a
// real port, and what names the server in a message never shows its password.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

#include "common/appstate.h"
#include "common/options.h"
#include "fuzzsupport.h"
#include "history/saleshistory.h"

namespace {

// The password as written in the URL, the part of the user's between its first
// ":" and the last "@".
QString WrittenPassword(const QString& url) {
    const QString rest = url.mid(url.indexOf(QLatin1String("://")) + 3);
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    if (at < 0) return {};
    const QString user = rest.left(at);
    const qsizetype colon = user.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : user.mid(colon + 1);
}

void CheckServer(const QString& url) {
    const PostgresAddress a = ParsePostgresUrl(url);
    Require(a.port > 0 && a.port < 65536);
    const QString shown = HistoryLocation{{}, url}.Describe();
    const QString written = WrittenPassword(url);
    // A password that also stands elsewhere in the URL (a user, a host of the
    // same letters) may be shown there; any other never is.
    for (const QString& secret : {written, a.password}) {
        if (secret.isEmpty()) continue;
        QString others = url;
        others.remove(written);
        if (!others.contains(secret)) Require(!shown.contains(secret));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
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
