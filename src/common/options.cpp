/*
 * Keeps two kinds of saved choices. LoadOptions and SaveOptions read and write the fast-sending
 * option in opcje.ini inside the given folder. UserSettings opens the per-user settings file
 * afresh at each call, and the recent-files list is read through it, edited, and written back
 * through KeepRecent.
 */
#include "common/options.h"

#include <QSettings>

#include "common/files.h"

#include "common/appstate.h"

namespace {
QString OptionsPath(const QString& directory) { return directory + QStringLiteral("/opcje.ini"); }
const QString kFastSending = QStringLiteral("Transmisja/SzybkieWysylanie");
}  // namespace

void LoadOptions(AppState& app, const QString& directory) {
    const QSettings ini(OptionsPath(directory), QSettings::IniFormat);
    // A missing file or key gives false.
    app.fastSending = ini.value(kFastSending, false).toBool();
}

bool SaveOptions(const AppState& app, const QString& directory) {
    // It may hold a history server's password: its owner's only.
    CreatePrivateFile(OptionsPath(directory));
    QSettings ini(OptionsPath(directory), QSettings::IniFormat);
    ini.setValue(kFastSending, app.fastSending);
    // Writes now, so the status reflects this save and not a later one.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

std::unique_ptr<QSettings> UserSettings() {
    const QString dir = qEnvironmentVariable("TUVO_SETTINGS_DIR");
    // A non-empty TUVO_SETTINGS_DIR overrides the usual per-user location.
    if (!dir.isEmpty())
        return std::make_unique<QSettings>(dir + QStringLiteral("/zelk-tuvo.conf"), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZelkTuvo"),
                                       QStringLiteral("zelk-tuvo"));
}

namespace {
const QString kRecent = QStringLiteral("Pliki/OstatnioOtwierane");
constexpr int kRecentKept = 8;
void KeepRecent(QStringList files) {
    while (files.size() > kRecentKept) files.removeLast();
    UserSettings()->setValue(kRecent, files);
}
}  // namespace

// mid caps a list longer than 8, as a hand-edited file could hold.
QStringList RecentFiles() { return UserSettings()->value(kRecent).toStringList().mid(0, kRecentKept); }

void NoteRecentFile(const QString& path) {
    // A path already listed moves to the front instead of appearing twice: [a, b, c] noting b
    // gives [b, a, c], and a ninth path pushes the oldest out.
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    KeepRecent(files);
}

void ForgetRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    KeepRecent(files);
}
