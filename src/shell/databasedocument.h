#pragma once
// The database the user works on, as a document: made new, opened from a file,
// saved to one, and the question before unsaved changes would be dropped. The
// main window, closing the program and the register-to-PC copy all go through
// here. No widgets: questions and file dialogs go through Prompts.
#include <QDateTime>
#include <QString>

#include "common/services.h"

class DatabaseDocument {
public:
    explicit DatabaseDocument(Services& services) : s_(services) {}

    // Before the open database is dropped: nothing to ask when it has no unsaved
    // changes; otherwise "Tak" saves (and a save that did not happen keeps it),
    // "Nie" drops the changes. False: the caller keeps the database and stops.
    bool AskToSaveChanges();
    // Asks where and writes the file; true only when it was written.
    bool Save();
    // Ctrl+S: writes the file the database came from or was last saved to,
    // without a dialog, and says where in `savedTo`. Asks as Save does when
    // there is no such file, when it changed on disk meanwhile, or when it is a
    // version 1 or service file (writing over it would change what it is).
    bool SaveAgain(QString* savedTo);
    // Asks for a file and makes it the working database; true when it was
    // opened. `service` tells a service database.
    bool Open(bool* service = nullptr);
    // The same for a file already chosen (the recent files); a missing file is
    // told and dropped from the recent files.
    bool OpenFile(const QString& path, bool* service = nullptr);
    // "Nowa baza warsztatu": the open database written as a service database
    // (the marker in place of the format's magic) to a file the user names,
    // which becomes the open database. True when it was written.
    bool SaveAsServiceDatabase();
    // A fresh image with the given name and record currency, to be saved.
    bool CreateNew(const QString& name, const QString& currencySymbol);
    // The database the program starts on: new, "Bez nazwy", unchanged; false
    // (the error told) when it could not be made.
    bool CreateAtStart();

private:
    // Where the database now lives, and what that file looked like then.
    void Track(const QString& path, bool saveAgainAllowed);
    bool Write(const QString& path, bool service);
    // The save dialog, and the question before a file is replaced; empty when
    // the user stopped.
    QString AskWhere(const QString& title, const QString& fileName);

    Services& s_;
    QString path_;
    QDateTime stamp_;
    qint64 size_ = -1;
    bool saveAgain_ = false;
};
