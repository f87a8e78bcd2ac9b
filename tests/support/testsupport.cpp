/*
 * Test doubles and helpers for the program's tests. ScriptedPrompts records every dialog it is
 * asked to show and answers from queues the test fills beforehand. VirtualClock moves time only
 * when something sleeps. TempEnvironment points TEMP and the settings directory at a temporary
 * directory and restores both afterwards. TestServices bundles a link, the app state and a fresh
 * database image opened offline. The remaining functions read and write files, decode spaced hex,
 * count PDF pages, send frames over a register link and build expected refusal and silence texts.
 */
#include "link/wire.h"
#include "support/testsupport.h"

#include "link/registererrors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "image/imagestore.h"

// The call is recorded before the onShow hook runs, so the hook can already see it in shown.
void ScriptedPrompts::Message(const QString& text, const QString& title, PromptIcon icon) {
    Shown s{QStringLiteral("message"), text, title, PromptButtons::Ok, icon};
    shown.append(s);
    if (onShow) onShow(s);
}

PromptAnswer ScriptedPrompts::Ask(const QString& text, PromptButtons buttons, PromptIcon icon,
                                  const QString& title) {
    Shown s{QStringLiteral("ask"), text, title, buttons, icon};
    shown.append(s);
    if (onShow) onShow(s);
    // An empty answer queue falls back to defaultAnswer, so unscripted questions still get an
    // answer.
    if (answers.empty()) return defaultAnswer;
    const PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedPrompts::OpenFileName(const FileDialogSpec& dialog) {
    shown.append({QStringLiteral("open"), dialog.title, QString()});
    dialogs.append(dialog);
    // An empty file-name queue yields an empty name.
    if (fileNames.empty()) return QString();
    const QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

QString ScriptedPrompts::SaveFileName(const FileDialogSpec& dialog) {
    shown.append({QStringLiteral("save"), dialog.title, QString()});
    dialogs.append(dialog);
    if (fileNames.empty()) return QString();
    const QString f = fileNames.front();
    fileNames.pop_front();
    // Only saving adds the dialog's default extension to the scripted name; opening returns it as
    // queued.
    return WithDefaultExtension(f, dialog.defaultExtension);
}

bool ScriptedPrompts::ChoosePrinter(QPrinter* printer) {
    shown.append({QStringLiteral("print"), QString(), QString()});
    // Without a printerSetup hook the choice returns false.
    return printerSetup ? printerSetup(printer) : false;
}

bool ScriptedPrompts::ChooseColour(unsigned& rgb) {
    shown.append({QStringLiteral("colour"), QString(), QString()});
    if (colours.empty()) return false;
    rgb = colours.front();
    colours.pop_front();
    return true;
}

// Only messages and questions are listed; file, print and colour entries are left out.
QStringList ScriptedPrompts::Texts() const {
    QStringList out;
    for (const Shown& s : shown)
        if (s.kind == QLatin1String("message") || s.kind == QLatin1String("ask")) out << s.text;
    return out;
}

// The clock starts at a fixed moment, and Now is that moment plus the total slept, so time moves
// only through Sleep and never with the wall clock.
VirtualClock::VirtualClock() : start(QDate(2026, 12, 10), QTime(12, 0, 0)) {}

// Nothing actually waits: each pause is recorded, added to the total and passed to onSleep.
void VirtualClock::Sleep(int ms) {
    pauses.append(ms);
    slept += ms;
    if (onSleep) onSleep(ms);
}

QDateTime VirtualClock::Now() const { return start.addMSecs(slept); }

// The user's own settings (recent files, window places) go there too.
TempEnvironment::TempEnvironment()
    : oldTemp_(qgetenv("TEMP")),
      hadTemp_(qEnvironmentVariableIsSet("TEMP")),
      oldSettings_(qgetenv("TUVO_SETTINGS_DIR")),
      hadSettings_(qEnvironmentVariableIsSet("TUVO_SETTINGS_DIR")) {
    // Both variables point at the same temporary directory for as long as the object lives.
    qputenv("TEMP", QFile::encodeName(dir_.path()));
    qputenv("TUVO_SETTINGS_DIR", QFile::encodeName(dir_.path()));
}

TempEnvironment::~TempEnvironment() {
    // A variable that was unset before is unset again rather than left empty.
    if (hadTemp_) qputenv("TEMP", oldTemp_);
    else qunsetenv("TEMP");
    if (hadSettings_) qputenv("TUVO_SETTINGS_DIR", oldSettings_);
    else qunsetenv("TUVO_SETTINGS_DIR");
}

QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // True only when every byte was written.
    return f.write(bytes) == bytes.size();
}

// Spaces are dropped before decoding, so Hex("A8 61") gives the two bytes 0xA8 0x61.
QByteArray Hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

TestServices::TestServices() {
    FollowLink(link, app);
    // Each services object starts offline on a fresh database image, with its history kept in its
    // own work directory.
    CreateDatabaseImage(image, 1, app.recordCurrencySymbol);
    app.workMode = ModeOffline;
    app.databaseName = QStringLiteral("Bez nazwy");
    app.startDirectory = QDir::currentPath();
    app.historyDirectory = work.path();
}

TestServices::~TestServices() {
    // The port is closed before the image.
    link.ClosePort();
    image.Close();
}

int PdfPages(const QString& path) {
    // Each page object is matched by /Type /Page followed by a character other than s, which
    // leaves out the /Pages tree nodes.
    auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(ReadFileBytes(path)));
    int n = 0;
    while (it.hasNext()) it.next(), ++n;
    return n;
}

// An absent frame is not sent and counts as a failure.
bool SendOver(RegisterLink& link, const std::optional<Frame>& frame) { return frame && LinkWire::Send(link, *frame); }

bool SendStored(RegisterLink& link, WorkImage& image, RegisterTable table, uint16_t number, int record, uint8_t confirm) {
    // The frame is built from the record's stored bytes in the image; if no frame can be built,
    // nothing is sent and false comes back.
    return SendOver(link, RecordFrame(table, number, record, StoredRecord(image, table, record), confirm));
}

// The register's message for the code is followed directly by the advice for the same code.
QString RefusalText(int code) { return RegisterErrorMessage(code) + RefusalAdvice(code); }

QString SilenceText(const QString& head) {
    // The advice always names COM 1 and address 1, whatever the settings.
    return head + QStringLiteral("\nSprawdź kabel, port COM 1 i adres kasy 1 oraz to, czy kasa jest włączona i nie "
                                 "wykonuje innej operacji.");
}
