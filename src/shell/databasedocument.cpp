/*
 * Keeps the database the user edits tied to a file on disk. Open and OpenFile read a whole file
 * with ReadDatabaseFile and swap it into the working image. Save, SaveAgain and
 * SaveAsServiceDatabase all end in Write, which calls WriteDatabaseFile and, on success, marks the
 * state saved and records the file with Track. Track stores the path, time stamp and size that
 * SaveAgain later compares, so a file changed on disk since then goes through the save dialog
 * again. Every question and message goes through s_.prompts, and s_.app carries the name, the
 * modified flag and the image generation.
 */
#include "shell/databasedocument.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "common/appstate.h"
#include "common/files.h"
#include "common/options.h"
#include "common/prompts.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "shell/databasefile.h"

bool DatabaseDocument::AskToSaveChanges() {
    // With no database loaded, or one without changes, nothing can be lost, so the caller goes on
    // without a question.
    if (!s_.app.DatabaseLoaded() || !s_.app.databaseModified) return true;
    const PromptAnswer a =
        s_.prompts.Ask(QStringLiteral("Czy chcesz zapisać zmiany w aktualnie edytowanej bazie?"),
                       PromptButtons::YesNoCancel, PromptIcon::Question, QStringLiteral("Zelk Tuvo"));
    // Cancel keeps the database and stops the caller's action.
    if (a == PromptAnswer::Cancel) return false;
    // A save the user cancelled or that failed must not drop the changes.
    if (a == PromptAnswer::Yes) return Save();
    // "Nie": the changes are dropped and the caller goes on.
    return true;
}

void DatabaseDocument::Track(const QString& path, bool saveAgainAllowed) {
    const QFileInfo file(path);
    // The absolute path is stored so that a later change of the current folder does not send
    // SaveAgain elsewhere.
    path_ = file.absoluteFilePath();
    // Time stamp and size as they are right after the write or read; SaveAgain writes silently
    // only while both still match.
    stamp_ = file.lastModified();
    size_ = file.size();
    saveAgain_ = saveAgainAllowed;
    NoteRecentFile(path_);
}

bool DatabaseDocument::Write(const QString& path, bool service) {
    // With no usable image there is nothing to write, and the application state is told the
    // database is gone.
    if (!s_.image.Usable()) {
        s_.prompts.Message(QStringLiteral("Plik z bazą nie jest otwarty."));
        s_.app.DatabaseLost();
        return false;
    }
    // replace is true because AskWhere has already asked before an existing file is replaced, and
    // SaveAgain writes over its own file.
    switch (WriteDatabaseFile(s_.image, path, true, service)) {
        case SaveResult::TargetUnusable:
            s_.prompts.Message(QStringLiteral("Nie mogę otworzyć pliku docelowego"));
            return false;
        case SaveResult::WriteFailed:
            s_.prompts.Message(QStringLiteral("Wystąpił błąd zapisu"));
            return false;
        case SaveResult::Saved: break;
    }
    // The state changes only after a successful write, so a failed write leaves the name, the
    // modified flag and the tracked file as they were.
    s_.app.databaseName = QFileInfo(path).fileName();
    s_.app.databaseModified = false;
    ++s_.app.imageGeneration;
    s_.image.KeepAsSaved();
    // A service file is tracked with silent saving off, so Ctrl+S on it always opens the dialog.
    Track(path, !service);
    return true;
}

QString DatabaseDocument::AskWhere(const QString& title, const QString& fileName) {
    FileDialogSpec request;
    request.title = title;
    request.filter = QStringLiteral("Baza danych Zelk Tuvo (*.zkf)|*.zkf");
    request.defaultExtension = QStringLiteral(".zkf");
    request.fileName = fileName;
    const QString path = s_.prompts.SaveFileName(request);
    // A declined replace counts as stopping: the empty result makes Save and SaveAsServiceDatabase
    // return false without writing.
    if (path.isEmpty() || !ReplaceConfirmed(s_.prompts, path)) return QString();
    return path;
}

bool DatabaseDocument::Save() {
    // The current name is offered as the file name; the dialog is shown even when the database
    // already has a file.
    const QString path = AskWhere(QStringLiteral("Zapisz bazę danych do pliku"), s_.app.databaseName);
    if (path.isEmpty() || !Write(path, false)) return false;
    s_.prompts.Message(QStringLiteral("Zapisano plik ") + path);
    return true;
}

bool DatabaseDocument::SaveAgain(QString* savedTo) {
    const QFileInfo file(path_);
    // Someone else's change to the file is not written over unseen.
    const bool same = saveAgain_ && !path_.isEmpty() && file.isFile() && !file.isSymLink() &&
                      file.lastModified() == stamp_ && file.size() == size_;
    if (!same) return Save();
    // A failed write returns false and leaves savedTo untouched.
    if (!Write(path_, false)) return false;
    if (savedTo) *savedTo = path_;
    return true;
}

bool DatabaseDocument::SaveAsServiceDatabase() {
    const QString path = AskWhere(QStringLiteral("Nowa baza warsztatu"), QStringLiteral("BAZA WARSZTATU.zkf"));
    // true makes Write put the service marker in the file and track it without silent saving.
    if (path.isEmpty() || !Write(path, true)) return false;
    s_.prompts.Message(QStringLiteral("Zapisano bazę warsztatu ") + path +
                       QStringLiteral(".\nPrzycisk „Programowanie nowego pakietu” jest widoczny, gdy ta baza jest "
                                      "otwarta. Zapisanie jej zwykłym poleceniem „Zapisz bazę danych do pliku” daje "
                                      "zwykłą bazę."));
    return true;
}

bool DatabaseDocument::Open(bool* service) {
    FileDialogSpec request;
    request.filter = QStringLiteral("Plik bazy danych (*.zkf)|*.zkf");
    request.defaultExtension = QStringLiteral(".zkf");
    const QString path = s_.prompts.OpenFileName(request);
    // An empty path means the dialog was cancelled; nothing changes.
    if (path.isEmpty()) return false;
    return OpenFile(path, service);
}

bool DatabaseDocument::OpenFile(const QString& path, bool* service) {
    if (!QFileInfo::exists(path)) {
        s_.prompts.Message(QStringLiteral("Plik ") + QDir::toNativeSeparators(path) +
                           QStringLiteral(" nie istnieje. Usunięto go z listy ostatnio otwieranych."));
        // The path is removed from the recent files so the list no longer offers it.
        ForgetRecentFile(path);
        return false;
    }
    // The whole file is read and checked before the image is touched.
    QString error;
    const LoadedDatabase db = ReadDatabaseFile(path, &error);
    // Any read error leaves the working image and the state untouched.
    if (!error.isEmpty()) {
        s_.prompts.Message(error);
        return false;
    }
    if (!ReplaceWorkingImage(s_.image, WorkingImagePath(), db.image)) {
        // The file was fine: the working folder could not take it.
        const QString folder = TemporaryDirectory();
        s_.prompts.Message(QStringLiteral("Nie mogę zapisać roboczej bazy danych w ") + QDir::toNativeSeparators(folder) +
                           QStringLiteral(": ") + WriteProblem(folder, db.image.size(), QString()) +
                           QStringLiteral(". Plik bazy nie został otwarty."));
        // If the failed replace left the stream closed, it is opened on the working file again, so
        // the program goes on with what that file holds.
        if (!s_.image.IsOpen()) s_.image.Open(WorkingImagePath());
        return false;
    }
    s_.app.databaseName = QFileInfo(path).fileName();
    ++s_.app.imageGeneration;
    s_.image.KeepAsSaved();
    s_.app.DatabaseCreated();
    // Cleared after DatabaseCreated, so a freshly opened file counts as unchanged whatever that
    // call sets.
    s_.app.databaseModified = false;
    const QByteArray symbol = db.image.mid(layout::kRecordCurrency, 3);
    // The three bytes are taken only if none is a control byte; bytes from 0x80 up pass and are
    // read as Latin-1. A symbol with a zero byte keeps the symbol already in use.
    if (std::all_of(symbol.begin(), symbol.end(), [](char c) { return uint8_t(c) >= 0x20 && c != 0x7F; }))
        s_.app.recordCurrencySymbol = QString::fromLatin1(symbol);
    if (service) *service = db.service;
    // Version 1 and service files are tracked with silent saving off, since writing them in place
    // would turn them into ordinary version 2 files.
    Track(path, !db.version1 && !db.service);
    return true;
}

bool DatabaseDocument::CreateAtStart() {
    QString error;
    // The image is made with the currency symbol already in the state; a nonzero result means
    // failure.
    if (CreateDatabaseImage(s_.image, 1, s_.app.recordCurrencySymbol, &error) != 0) {
        // The program runs without a database rather than on a half-made one.
        s_.prompts.Message(error, QString(), PromptIcon::Error);
        return false;
    }
    s_.app.databaseName = QStringLiteral("Bez nazwy");
    // Unlike CreateNew, this leaves the symbol, the tracked file and the image generation as they
    // are.
    s_.app.DatabaseCreated();
    return true;
}

bool DatabaseDocument::CreateNew(const QString& name, const QString& currencySymbol) {
    QString error;
    if (CreateDatabaseImage(s_.image, 1, currencySymbol, &error) != 0) {
        // The database open before stays open.
        s_.prompts.Message(QStringLiteral("Nie udało się utworzyć nowej bazy\n") + error);
        return false;
    }
    s_.app.recordCurrencySymbol = currencySymbol;
    s_.app.databaseName = name;
    path_.clear();  // saved nowhere yet
    // With no file to track, SaveAgain falls through to Save.
    saveAgain_ = false;
    ++s_.app.imageGeneration;
    s_.app.DatabaseCreated();
    // Set after DatabaseCreated, so AskToSaveChanges asks before this unsaved database is dropped.
    s_.app.databaseModified = true;
    return true;
}
