/*
 * Shared machinery of the command-line tool: output helpers, the search for the settings folder
 * and kasy.ini, the signal handlers, the Cli methods the commands call, and the dispatch from the
 * command table. RunCommand finds the command, makes sure a settings folder exists, and installs
 * the stop handlers. It then either passes the run to RunForAllRegisters or builds a Cli, opens a
 * transfer-log run, calls the command and ends with Finish. The two signal flags are the only
 * state shared with the handler: StopSignals and Interrupted read them, and the constructor hands
 * the second flag's address to the link. A command runs Parse, then TakeLineOptions, then Connect
 * before it talks to the register.
 */
#include "cli.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "common/numbers.h"
#include "link/netport.h"
#include "link/portpath.h"
#include "link/registersfile.h"
#include "link/transmissionsettings.h"

namespace {

// Set by the first SIGINT or SIGTERM and never cleared; Interrupted turns it into a cancel request
// on the link. volatile sig_atomic_t is the type a signal handler may write.
volatile std::sig_atomic_t stopRequested = 0;
// Set by the second signal. The link holds its address (see the constructor), so it sees the flag
// during a wait without any call from Cli.
volatile std::sig_atomic_t abandonRequested = 0;

void OnStop(int signal) {
    // The first stops after the record in hand; the second ends every wait on
    // the line at once, and the program leaves as soon as the transfer log holds
    // what was done and its private folder is gone; a third ends it outright.
    if (!stopRequested) {
        stopRequested = 1;
        return;
    }
    abandonRequested = 1;
    // Only the signal that arrived gets its default action back, so a third of the same kind
    // terminates the process. After Ctrl+C twice, a SIGTERM still comes here and sets the flag
    // again before SIGTERM is reset as well.
    std::signal(signal, SIG_DFL);
}


// The device given with --port: a number is a COM port, anything else a path.
constexpr int kGivenDevicePort = 1;

// Each line of the text broken at blanks to fit a terminal.
QString Wrapped(const QString& text, int width = 80) {
    // Words are split at single spaces and never broken, so a word longer than width sits alone on
    // its line. With width 10, "aaaa bbbb cccc" gives "aaaa bbbb" (9 characters), because adding "
    // cccc" would make 14. Empty input lines are kept as empty lines.
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString current;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            if (!current.isEmpty() && current.size() + 1 + word.size() > width) {
                out << current;
                current.clear();
            }
            current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        out << current;
    }
    return out.join(QLatin1Char('\n'));
}

}  // namespace

// Flushing after every write keeps stdout and stderr in order when both go to one place. It also
// means the all-registers parent gets a child's lines as they are written, not when a buffer
// fills.
void Write(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Every message of the tool itself carries this prefix; messages from the core routines go through
// CliPrompts with no prefix.
void ToolError(const QString& text) { Write(stderr, QStringLiteral("zelk-tuvo-cli: ") + text + QLatin1Char('\n')); }

QString SettingsDirectory() {
    // The program reads ustaw.cfg from its current folder.
    if (QFileInfo::exists(QStringLiteral("ustaw.cfg"))) return QDir::currentPath();
    const QString work = qEnvironmentVariable("TUVO_WORK_DIR");
    if (!work.isEmpty()) return work;
    // A systemd service's own folder (StateDirectory=); the first when it names several.
    const QString state = qEnvironmentVariable("STATE_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    if (!state.isEmpty()) return state;
    // A service without User= has no HOME, one with DynamicUser= has "/": neither
    // is a folder of its own, and the root of the file system is nobody's to fill.
    const QString home = qEnvironmentVariable("HOME");
    // An empty result is what RunCommand checks: every command except --help stops with
    // ExitWrongUse.
    if (home.isEmpty() || QDir::cleanPath(home) == QLatin1String("/")) return QString();
    return home + QStringLiteral("/ZelkTuvo");
}

// The path is the register's file name, a hyphen, today's date in ISO form (year-month-day) and
// the extension. Two runs on the same day therefore give the same path.
QString DatedFilePath(const QString& folder, const QString& registerName, const QString& extension) {
    return QDir(folder).filePath(RegisterFileName(registerName) + QLatin1Char('-') +
                                 QDate::currentDate().toString(Qt::ISODate) + extension);
}

// The configuration folder is used only when the settings folder has no kasy.ini and the
// configuration folder has one. Otherwise the settings folder's path is returned even when that
// file is missing, so the error names that path.
QString RegistersFileOfTool() {
    const QString own = RegistersFilePath(SettingsDirectory());
    // A service reads its registers from its configuration folder (/etc/zelk-tuvo)
    // when its state folder has none of its own.
    const QString config = qEnvironmentVariable("CONFIGURATION_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    if (!QFileInfo::exists(own) && !config.isEmpty() && QFileInfo::exists(RegistersFilePath(config)))
        return RegistersFilePath(config);
    return own;
}

// Recording the text lets Finish put every message of the run into the JSON error's "message".
void CliPrompts::Message(const QString& text, const QString&, PromptIcon) {
    told << text;
    Write(stderr, text + QLatin1Char('\n'));
}

// Standard input is never read. Only YesNoCancel gets Cancel; every other button set gets No, so
// the routine that asked takes the refusing branch.
PromptAnswer CliPrompts::Ask(const QString& text, PromptButtons buttons, PromptIcon, const QString&) {
    const bool cancel = buttons == PromptButtons::YesNoCancel;
    told << text;
    Write(stderr, text + (cancel ? QStringLiteral(" [nobody to answer: Anuluj]\n")
                                 : QStringLiteral(" [nobody to answer: Nie]\n")));
    return cancel ? PromptAnswer::Cancel : PromptAnswer::No;
}

// The abandon flag counts as two even in the rare case the first flag is not yet seen. The
// all-registers timer passes one SIGTERM to each child for each step of this count.
int StopSignals() { return abandonRequested ? 2 : stopRequested ? 1 : 0; }

// Called in RunCommand before both the single and the all-registers path, so even the parent of
// the child runs turns Ctrl+C into a count instead of dying.
void InstallStopHandlers() {
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
}

QString ExitCodesHelp() {
    return QStringLiteral(
        "Exit codes:\n"
        "  0  done\n"
        "  1  wrong use: an unknown command or option, a missing value, no port to use\n"
        "  2  no register answered, or the line failed during the transfer\n"
        "  3  the register refused something (its reason on standard error)\n"
        "  4  a file could not be written, or it exists and --force was not given\n"
        "  5  cancelled by SIGINT or SIGTERM: the register stopped after the record in hand\n"
        "  6  an input file could not be read or holds errors\n"
        "  7  the register did not confirm a report, the clock or a clearing it may have carried\n"
        "     out: check the register before running it again\n"
        "  8  the port is held by another program (or by another client of a port server)\n"
        "  9  the sales history did not take the download (the CSV file is written, nothing cleared)\n"
        "With --json a failure writes a JSON object too: its \"error\" holds exitCode, message and\n"
        "registerErrorCode (the register's own code, or null).\n");
}

// The transfer log lies in the settings folder, which RunCommand has already checked is not empty.
// Whether stderr is a terminal is decided once, here.
Cli::Cli() : log_(SettingsDirectory() + QStringLiteral("/dziennik")), progressTty_(isatty(STDERR_FILENO) == 1) {
    link.SetLog(&log_);
    link.SetAbandonFlag(&abandonRequested);
}

void Cli::BeginRun(const QString& command) { link.BeginRun(QStringLiteral("zelk-tuvo-cli ") + command); }

// EndRun has to run while the log is still attached, so the run is written before SetLog(nullptr).
// The image is closed here, before temp_ is destroyed with the members and the private folder is
// removed.
Cli::~Cli() {
    link.EndRun();  // what the command did goes to the log
    link.SetLog(nullptr);
    EndProgress();
    link.ClosePort();
    image.Close();
}

void Cli::AddCommon(QCommandLineParser& parser, bool withPort) {
    parser.addHelpOption();
    if (withPort) {
        parser.addOption({QStringLiteral("port"),
                          QStringLiteral("The register's port: a COM number (1-99), a device such as /dev/ttyUSB0, or "
                                         "a serial-device server on the network: tcp://HOST:PORT (raw TCP) or "
                                         "rfc2217://HOST:PORT (telnet, the line settings set on the server) "
                                         "(default: the saved transmission settings)."),
                          QStringLiteral("port")});
        parser.addOption({QStringLiteral("address"), QStringLiteral("The register's address, 1-9 (default 1)."),
                          QStringLiteral("n")});
        parser.addOption({QStringLiteral("register"),
                          QStringLiteral("A register of kasy.ini by its name: its port, address and speed from there."),
                          QStringLiteral("name")});
        parser.addOption({QStringLiteral("all-registers"),
                          QStringLiteral("The command for every register of kasy.ini (find, info, sales with --csv-dir, "
                                         "backup with --out-dir, program): different ports at the same time; one "
                                         "line each; the exit code is the worst.")});
        parser.addOption({QStringLiteral("baud"),
                          QStringLiteral("The line speed (default: the saved transmission settings)."),
                          QStringLiteral("rate")});
    }
    parser.addOption({QStringLiteral("json"), QStringLiteral("Write the result as one JSON object.")});
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("No result and no progress; errors only.")});
}

// std::nullopt means go on. A value is the exit code to return at once: ExitDone after help,
// ExitWrongUse after a parse error.
std::optional<int> Cli::Parse(QCommandLineParser& parser, const QString& command, const QString& usage,
                              const QStringList& arguments) {
    if (!parser.parse(arguments)) {
        Error(parser.errorText() + QStringLiteral("\nTry 'zelk-tuvo-cli ") + command + QStringLiteral(" --help'."));
        return ExitWrongUse;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.setApplicationDescription(Wrapped(parser.applicationDescription()));
        // The parser's usage line is swapped for one naming the command, and the exit codes are
        // added at the end.
        QString help = parser.helpText();
        // The generated first line names the executable's path; ours names the command.
        help = QStringLiteral("Usage: zelk-tuvo-cli ") + command + QLatin1Char(' ') + usage +
               help.mid(help.indexOf(QLatin1Char('\n')));
        Write(stdout, help + QLatin1Char('\n') + ExitCodesHelp());
        return ExitDone;
    }
    // json and quiet are set only after a parse succeeds, so a parse error or the help is always
    // plain text.
    json = parser.isSet(QStringLiteral("json"));
    quiet = parser.isSet(QStringLiteral("quiet"));
    return std::nullopt;
}

// Settings are layered: the saved transmission settings, then a --register entry of kasy.ini, then
// --port, --baud and --address. Because --baud is applied after the register entry, it overrides
// that entry's speed. --register cannot go with --port or --address.
std::optional<int> Cli::TakeLineOptions(const QCommandLineParser& parser) {
    bool damaged = false;
    PortSettings settings = LoadTransmissionSettings(SettingsDirectory(), &damaged);
    if (damaged) Error(QStringLiteral("The saved transmission settings are damaged; their defaults are used."));
    QString port = parser.value(QStringLiteral("port"));
    if (parser.isSet(QStringLiteral("register"))) {
        if (parser.isSet(QStringLiteral("port")) || parser.isSet(QStringLiteral("address"))) {
            Error(QStringLiteral("--register takes the port and address from kasy.ini: leave out --port and --address."));
            return ExitWrongUse;
        }
        const QString name = parser.value(QStringLiteral("register"));
        const QString path = RegistersFileOfTool();
        const RegistersFile file = ReadRegistersFile(path);
        const NamedRegister* r = file.Find(name);
        if (!r) {
            for (const QString& p : file.problems) Error(p);
            Error(QStringLiteral("no register '") + name + QStringLiteral("' in ") + path + QLatin1Char('.'));
            // A missing name is wrong use, but the cause counts as bad input when kasy.ini itself
            // had problems (told above).
            return file.problems.isEmpty() ? ExitWrongUse : ExitBadInput;
        }
        port = r->port;
        link.SetAddress(uint8_t(r->address));
        if (r->baud) settings.baud = r->baud;
    }
    if (!port.isEmpty()) {
        // A register's port from kasy.ini goes through the same test, so "3" there means COM 3 as
        // well.
        const auto number = ParseInteger(port);
        if (number) {
            if (*number < 1 || *number > 99) {
                Error(QStringLiteral("--port: a COM number is 1-99."));
                return ExitWrongUse;
            }
            settings.port = int(*number);
        } else {
            // Only a value that looks like a network address is checked here. A device path is
            // taken as it stands and bound to COM slot 1; if it does not exist, Connect reports
            // it.
            if (LooksLikeNetAddress(port) && ParseNetAddress(port).kind == NetAddress::None) {
                Error(QStringLiteral("--port: a network port is tcp://HOST:PORT or rfc2217://HOST:PORT, "
                                     "PORT 1-65535."));
                return ExitWrongUse;
            }
            deviceGiven_ = port;
            SetComPortDevice(kGivenDevicePort, port);
            settings.port = kGivenDevicePort;
        }
    }
    if (parser.isSet(QStringLiteral("baud"))) {
        const auto baud = ParseInteger(parser.value(QStringLiteral("baud")));
        // Accepted speeds are 50 to 4000000; anything else, or a value that is not a number, is
        // wrong use.
        if (!baud || *baud < 50 || *baud > 4000000) {
            Error(QStringLiteral("--baud: a line speed such as 9600 or 115200."));
            return ExitWrongUse;
        }
        settings.baud = uint32_t(*baud);
    }
    if (parser.isSet(QStringLiteral("address"))) {
        const auto address = ParseInteger(parser.value(QStringLiteral("address")));
        if (!address || *address < 1 || *address > 9) {
            Error(QStringLiteral("--address: a register address is 1-9."));
            return ExitWrongUse;
        }
        link.SetAddress(uint8_t(*address));
    }
    link.UseSettings(settings);
    return std::nullopt;
}

// Slot 1 is shown as the given device only when --port named a device; otherwise it is an ordinary
// COM port.
QString Cli::PortName(int port) const {
    if (!deviceGiven_.isEmpty() && port == kGivenDevicePort) return deviceGiven_;
    return ComPortName(port);
}

// Any non-zero result of OpenRegisterPort is a failure. The program's own message has already been
// told, so the exit code only sorts held from not found.
std::optional<int> Cli::Connect() {
    const int port = link.Port();
    if (port == kNoPort) {
        Error(QStringLiteral("No port to use: give --port, or choose one in the program's transmission settings."));
        return ExitWrongUse;
    }
    // The program's own message: it tells a missing device from one the user
    // may not open or another program holds.
    if (link.OpenRegisterPort(true) != 0) return link.LastOpenFoundPortHeld() ? ExitPortHeld : ExitNoRegister;
    return std::nullopt;
}

// On failure the run stops with ExitNotWritten. The XXXXXX is replaced with a unique suffix.
std::optional<int> Cli::PrivateImage() {
    // The working image of a run lives in a folder of its own, so that the
    // program or another run working at the same time never shares it.
    temp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zelk-tuvo-cli-XXXXXX"));
    if (!temp_->isValid()) {
        Error(QStringLiteral("Cannot make a working folder in ") + QDir::tempPath() + QStringLiteral(": ") +
              temp_->errorString());
        return ExitNotWritten;
    }
    // Setting TEMP to the private folder sends later temporary files of this process there, so
    // they go when temp_ removes the folder.
    qputenv("TEMP", QFile::encodeName(temp_->path()));
    return std::nullopt;
}

// With --json the object is kept for Finish, and a later call replaces it. --quiet affects only
// the text. A missing final newline is added.
void Cli::Result(const QString& text, const QJsonObject& object) {
    EndProgress();
    if (json) result_ = object;
    else if (!quiet && !text.isEmpty()) Write(stdout, text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
}

// Without --json the text has already been written, so nothing is done. With --json, success under
// --quiet or success without a result writes nothing. A failure always writes: the kept result, or
// an empty object, with "error" added, even under --quiet.
void Cli::Finish(int code) {
    if (!json || (code == ExitDone && quiet)) return;
    QJsonObject out = result_.value_or(QJsonObject());
    if (code != ExitDone) {
        out.insert(QStringLiteral("error"),
                   QJsonObject{{QStringLiteral("exitCode"), code},
                               {QStringLiteral("message"), prompts.told.join(QLatin1Char('\n'))},
                               {QStringLiteral("registerErrorCode"),
                                registerError ? QJsonValue(*registerError) : QJsonValue()}});
    } else if (!result_) {
        return;
    }
    Write(stdout, QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

// Recorded like a prompt message, so a JSON failure's message holds tool errors and core-routine
// messages in the order they came.
void Cli::Error(const QString& text) {
    EndProgress();
    prompts.told << text;
    ToolError(text);
}

void Cli::Progress(const QString& text, bool last) {
    // The stop check comes before the quiet and terminal tests, so a signal reaches the link
    // through every progress call, even when nothing is displayed.
    Interrupted();
    if (quiet || !progressTty_ || !pacer_.Due(last)) return;
    // \r and a cleared line: one line that moves in place.
    Write(stderr, QStringLiteral("\r\x1b[K") + text);
    progressShown_ = true;
}

void Cli::EndProgress() {
    // The clearing escape is written only after a shown line, so stderr that is not a terminal
    // never receives escape codes.
    if (!progressShown_) return;
    progressShown_ = false;
    Write(stderr, QStringLiteral("\r\x1b[K"));
}

bool Cli::Interrupted() {
    // The cancel is asked of the link once. Later calls just report the flag.
    if (stopRequested && !link.CancelRequested()) link.RequestCancel();
    return stopRequested != 0;
}

namespace {

// One entry of the table: the name typed, its summary line in the overview, and the function that
// runs it.
struct Command {
    const char* name;
    const char* summary;
    int (*run)(Cli&, const QStringList&);
};

// The order here is the order of the overview listing; lookup compares names exactly.
const Command kCommands[] = {
    {"find", "look for registers on every port and address", CommandFind},
    {"info", "the register's information record", CommandInfo},
    {"sales", "download the sales per goods into a CSV file, and clear them", CommandSales},
    {"backup", "copy the register's programming into a new database file", CommandBackup},
    {"program", "program the register from a database file", CommandProgram},
    {"import", "read a CSV file into a table of a database file", CommandImport},
    {"export", "write a table of a database file as CSV", CommandExport},
    {"report", "print one of the register's reports", CommandReport},
    {"clock", "set the register's clock from this computer", CommandClock},
    {"history", "read the sales history: sums, totals, unsold goods, downloads", CommandHistory},
};

QString Overview() {
    QString text = QStringLiteral(
        "Usage: zelk-tuvo-cli COMMAND [options]\n"
        "The Zelk Tuvo register's everyday jobs from the command line: nothing is ever asked,\n"
        "every outcome is in the exit code.\n\nCommands:\n");
    for (const Command& c : kCommands)
        text += QStringLiteral("  %1 %2\n").arg(QString::fromLatin1(c.name), -9).arg(QString::fromLatin1(c.summary));
    text += QStringLiteral(
        "\n'zelk-tuvo-cli COMMAND --help' tells a command's options. Every command that talks to the\n"
        "register takes --port (a COM number, a device path, tcp://HOST:PORT or rfc2217://HOST:PORT),\n"
        "--address and --baud; without them\n"
        "the transmission settings the program saved (ustaw.cfg) are used.\n\n");
    return text + ExitCodesHelp();
}

}  // namespace

int RunCli(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelk-tuvo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.50"));
    return RunCommand(QCoreApplication::arguments());
}

int RunCommand(const QStringList& arguments) {
    // arguments[0] is the program's name. With no command, value(1) is empty: the overview goes to
    // stderr and the exit code is ExitWrongUse.
    const QString first = arguments.value(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        Write(stdout, Overview());
        return ExitDone;
    }
    if (first == QLatin1String("--version")) {
        Write(stdout, QStringLiteral("zelk-tuvo-cli 1.50\n"));
        return ExitDone;
    }
    for (const Command& c : kCommands) {
        if (first != QLatin1String(c.name)) continue;
        const QStringList rest = arguments.mid(2);
        // A command's --help still works without a settings folder, because the help touches no
        // file.
        if (SettingsDirectory().isEmpty() && !rest.contains(QStringLiteral("--help")) && !rest.contains(QStringLiteral("-h"))) {
            ToolError(QStringLiteral("no folder for the settings, the transfer log and the sales history: HOME is not "
                                     "set (or is /) and neither TUVO_WORK_DIR nor STATE_DIRECTORY names one. Set one "
                                     "of them; a systemd unit gives StateDirectory=."));
            return ExitWrongUse;
        }
        InstallStopHandlers();
        // With --help the all-registers path is skipped, so the command's own help is shown once.
        if (WantsAllRegisters(rest) && !rest.contains(QStringLiteral("--help")) && !rest.contains(QStringLiteral("-h")))
            return RunForAllRegisters(first, rest);
        Cli cli;
        // The transfer log names the register a run talked to.
        const int named = rest.indexOf(QStringLiteral("--register"));
        // Only the separate "--register NAME" form is found here; any other form names just the
        // command in the log.
        cli.BeginRun(named >= 0 && named + 1 < rest.size() ? first + QStringLiteral(" (") + rest[named + 1] + QLatin1Char(')')
                                                          : first);
        // The command sees its own arguments behind the program's name.
        QStringList own = rest;
        // QCommandLineParser skips the first argument, so the command sees the program's name
        // there.
        own.prepend(arguments.value(0));
        const int code = c.run(cli, own);
        // Finish writes the JSON output before return; then the Cli destructor ends the log run
        // and closes the port and the image.
        cli.Finish(code);
        return code;
    }
    Write(stderr, first.isEmpty() ? Overview()
                                  : QStringLiteral("zelk-tuvo-cli: no command '") + first +
                                        QStringLiteral("'. Try 'zelk-tuvo-cli --help'.\n"));
    return ExitWrongUse;
}
