#include "common/modules.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QFunctionPointer ModuleEntry(const char* name, const char* entry, QString* why) {
    // Beside the running program, which may have no application object yet
    // (the fuzzers have none). Loading a module already loaded only counts it again.
    const QString programDir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    const QString file = QStringLiteral("/" TUVO_MODULE_DIR "/%1.so").arg(QLatin1String(name));
    QLibrary module(QDir::cleanPath(programDir + file));
    const QFunctionPointer f = module.resolve(entry);
    if (!f && why) *why = module.errorString();
    return f;
}
