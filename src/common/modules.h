#pragma once
// Parts of the program with a large library of their own (Qt's SQL for the
// sales history, printing, the charts) are modules, loaded when first used:
// the windows and the command line start without those libraries.
#include <QFunctionPointer>
#include <QString>

// `entry` of the module `name` (a file in the modules' folder beside the
// program's own, as installed and in the build tree); nullptr when it cannot be
// loaded, `why` then says why. A module stays loaded: what it made keeps using
// its code.
QFunctionPointer ModuleEntry(const char* name, const char* entry, QString* why);
