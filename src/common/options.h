#pragma once
// The user's choices that outlive a run but have no place in ustaw.cfg (whose
// 14 bytes other copies of the program read): kept in opcje.ini beside it.
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;
struct AppState;

// Reads the choices into the state; missing or unreadable keys keep their defaults.
void LoadOptions(AppState& app, const QString& directory);
// False when the file could not be written.
bool SaveOptions(const AppState& app, const QString& directory);

// The person's own choices that follow them from folder to folder (the files
// opened last, where the windows were): ~/.config/ZelkTuvo/zelk-tuvo.conf, or
// the folder TUVO_SETTINGS_DIR names.
std::unique_ptr<QSettings> UserSettings();
// The database files opened or saved last, the latest first (at most 8).
QStringList RecentFiles();
void NoteRecentFile(const QString& path);
void ForgetRecentFile(const QString& path);
