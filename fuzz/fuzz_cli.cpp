// Any command line given to zelk-tuvo-cli: every command takes its arguments
// apart, refuses what it cannot use with one of its exit codes and never
// crashes. It runs in a private folder with no ports: a command that would
// reach a register finds none, and arguments naming other folders ("/") are
// left out, so nothing outside the folder is ever touched.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include "cli.h"
#include "fuzzsupport.h"

namespace {

const char* const kCommands[] = {"find",   "info",   "sales",  "backup", "program", "import",
                                 "export", "report", "clock",  "history", "--help", "nie-ma"};

QString Sandbox() {
    static FuzzDir dir;
    static bool ready = false;
    if (!ready) {
        ready = true;
        Require(dir.isValid());
        const QByteArray path = QFile::encodeName(dir.path());
        for (const char* name : {"TUVO_WORK_DIR", "TEMP", "HOME", "XDG_CONFIG_HOME"}) qputenv(name, path);
        qputenv("TUVO_PORTS_DIR", path + "/porty");  // an empty folder maps every port: none is there
        qputenv("TUVO_SERIAL_BY_ID_DIR", path + "/porty");
        Require(::chdir(path.constData()) == 0);
    }
    return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "zelk-tuvo-cli";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    const QString sandbox = Sandbox();
    if (size == 0) return 0;
    // The first byte picks the command; the rest are its arguments, one a line.
    QStringList arguments{QStringLiteral("zelk-tuvo-cli"),
                          QString::fromLatin1(kCommands[data[0] % (sizeof kCommands / sizeof *kCommands)])};
    const QList<QByteArray> lines =
        QByteArray(reinterpret_cast<const char*>(data + 1), int(qMin<size_t>(size - 1, 1024))).split('\n');
    for (const QByteArray& line : lines) {
        const QString argument = QString::fromUtf8(line);
        if (argument.contains(QLatin1Char('/')) || arguments.size() > 24) continue;
        arguments << argument;
    }
    const int code = RunCommand(arguments);
    Require(code >= 0 && code <= 7);
    // What a run left in the folder is gone before the next one.
    QDir dir(sandbox);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QFileInfo info(dir.filePath(entry));
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
    return 0;
}
