#pragma once
// Files written whole: the new content goes to a file of its own beside the
// target, which is renamed over it only when complete, so the target is always
// either the old file or the new one. Nothing at the target's name is followed
// or written through: a device, a FIFO or a folder there is refused, a symbolic
// link is replaced as a name (only when replacing was asked for), and a file
// that appeared meanwhile is replaced only when replacing was asked for.
#include <QByteArray>
#include <QString>

class Prompts;

enum class FileWrite {
    Written,
    Exists,      // something is at the name and replacing was not asked for
    NotAFile,    // a device, a FIFO, a folder or a socket is at the name
    Failed,      // the folder or the disk would not take it
};

// The whole of `bytes` at `path`, or nothing: a new file 0600, a replaced
// regular file keeps its mode. `why` gets the system's reason of a failure.
// A scratch file (not `durable`) is not flushed to the disk: it is whole or
// absent all the same, and nothing is lost with it in a power cut.
FileWrite WriteFileSafely(const QString& path, const QByteArray& bytes, bool replace, QString* why = nullptr,
                          bool durable = true);
// The same where the user has already agreed to replacing (a question, --force).
bool WriteWholeFile(const QString& path, const QByteArray& bytes);
// Makes an empty file at `path` readable by its owner only, unless something
// is there already; for files others write (a settings file, a database).
bool CreatePrivateFile(const QString& path);
// Something is at `path`, a dangling symbolic link included.
bool PathTaken(const QString& path);
// True when no file is at `path`, or the user lets it be replaced ("Plik <path>
// już istnieje. Kontynuować? ").
bool ReplaceConfirmed(Prompts& prompts, const QString& path);
// "Eksport do CSV": asks where (proposing `fileName`), asks before replacing a
// file, writes it whole, and says when it could not.
void SaveCsvFile(Prompts& prompts, const QString& fileName, const QByteArray& bytes);
