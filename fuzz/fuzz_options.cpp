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

// What names the server in a message is the user (as the message encodes it)
// and what follows the last "@": the password, written between them, is
// never part of it, whatever letters it shares with the rest.
void CheckServer(const QString& url) {
    const PostgresAddress a = ParsePostgresUrl(url);
    Require(a.port > 0 && a.port < 65536);
    const qsizetype scheme = url.indexOf(QLatin1String("://")) + 3;
    const QString rest = url.mid(scheme);
    const QString afterAt = rest.mid(rest.lastIndexOf(QLatin1Char('@')) + 1);
    const QString user =
        a.user.isEmpty() ? QString() : QString::fromUtf8(QUrl::toPercentEncoding(a.user)) + QLatin1Char('@');
    Require(HistoryLocation{{}, url}.Describe() == url.left(scheme) + user + afterAt);
    // The user is what stands before the password: nothing of the password.
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) Require(a.user == QUrl::fromPercentEncoding(rest.left(at).section(QLatin1Char(':'), 0, 0).toUtf8()));
    // What reaches the driver is a parameter it takes, with no ";" to split it.
    for (const auto& [name, value] : a.parameters)
        Require(PostgresUrlParameters().contains(name) && !value.contains(QLatin1Char(';')));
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
