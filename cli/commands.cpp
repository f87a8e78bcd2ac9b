// The commands of zelk-tuvo-cli, each on the core routine its window uses.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "cli.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"
#include "copy/registercopy.h"
#include "exchange/csvtables.h"
#include "history/recordsales.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "link/portpath.h"
#include "link/portscan.h"
#include "link/registererrors.h"
#include "reports/registerinfo.h"
#include "reports/reports.h"
#include "reports/sales.h"
#include "shell/databasefile.h"
#include "sync/tablesync.h"

namespace {

using Options = QList<QCommandLineOption>;

// Builds a boolean option; the name is taken as Latin-1 and the help as UTF-8, so help texts may
// hold Polish letters while option names stay ASCII.
QCommandLineOption Flag(const char* name, const char* help) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help));
}
// Builds an option that takes a value; the third text is the placeholder the help shows after the
// option's name.
QCommandLineOption Valued(const char* name, const char* help, const char* value) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help), QString::fromLatin1(value));
}

// A command's parser: its own options after the common ones.
std::optional<int> ParseCommand(Cli& cli, QCommandLineParser& parser, const char* command, const char* usage,
                                const char* description, const Options& own, const QStringList& arguments,
                                bool withPort = true) {
    // The order matters: the description and the common options go in before the command's own
    // options, and only then is the parser run, so --help lists them all.
    parser.setApplicationDescription(QString::fromUtf8(description));
    cli.AddCommon(parser, withPort);
    parser.addOptions(own);
    // A code from cli.Parse ends the command at once and is passed up unchanged.
    if (auto e = cli.Parse(parser, QString::fromLatin1(command), QString::fromUtf8(usage), arguments)) return e;
    // Commands parsed here take no positional arguments, so any leftover word is a mistake; only
    // the first one is named in the message, and the exit is ExitWrongUse.
    if (!parser.positionalArguments().isEmpty()) {
        cli.Error(QStringLiteral("unexpected argument '") + parser.positionalArguments().first() +
                  QStringLiteral("'. Try 'zelk-tuvo-cli ") + QString::fromLatin1(command) + QStringLiteral(" --help'."));
        return ExitWrongUse;
    }
    // Commands that talk to a register also have the line options taken from the parser, which may
    // still yield an exit code; commands that only work on files skip this step.
    if (withPort) return cli.TakeLineOptions(parser);
    return std::nullopt;
}

// The file of --csv or --out, or one named after the register and the day in
// the folder of --csv-dir or --out-dir.
std::optional<QString> OutputPath(Cli& cli, const QCommandLineParser& parser, const char* fileOption,
                                  const char* dirOption, const char* command, const QString& extension) {
    // The two option names arrive without dashes; the message below adds them.
    const QString file = QString::fromLatin1(fileOption), dir = QString::fromLatin1(dirOption);
    // Exactly one of the two options must be given, and its value must not be empty: both given,
    // neither given, or an empty "--csv=" all end in the same usage error, and the caller turns
    // nullopt into ExitWrongUse.
    if (parser.isSet(file) == parser.isSet(dir) || parser.value(parser.isSet(file) ? file : dir).isEmpty()) {
        cli.Error(QStringLiteral("%1 needs --%2 or --%3. Try 'zelk-tuvo-cli %1 --help'.")
                      .arg(QString::fromLatin1(command), file, dir));
        return std::nullopt;
    }
    // A named file is returned as it is; whether it may be written is decided later by MayWrite
    // and WriteOut.
    if (parser.isSet(file)) return parser.value(file);
    const QString folder = parser.value(dir);
    // The folder is not created here: a folder that does not exist, or a path that is a file, is
    // refused.
    if (!QFileInfo(folder).isDir()) {
        cli.Error(folder + QStringLiteral(" is not a folder."));
        return std::nullopt;
    }
    // The file name comes from --register when given, else from the fixed word, and DatedFilePath
    // adds the day and the extension, as the help's example shows.
    const QString name = parser.isSet(QStringLiteral("register")) ? parser.value(QStringLiteral("register"))
                                                                  : QStringLiteral("kasa");
    return DatedFilePath(folder, name, extension);
}

// An option counts as given only when it is set and its value is not empty, so "--db=" is refused
// like a missing --db.
std::optional<int> Required(Cli& cli, const QCommandLineParser& parser, const char* option, const char* command) {
    if (parser.isSet(QString::fromLatin1(option)) && !parser.value(QString::fromLatin1(option)).isEmpty())
        return std::nullopt;
    cli.Error(QStringLiteral("%1 needs --%2. Try 'zelk-tuvo-cli %1 --help'.")
                  .arg(QString::fromLatin1(command), QString::fromLatin1(option)));
    return ExitWrongUse;
}

// A file the command is to write: refused when it exists, unless --force.
std::optional<int> MayWrite(Cli& cli, const QString& path, bool force) {
    // Nothing at the path means the file may be written, whatever --force says.
    if (!PathTaken(path)) return std::nullopt;
    const QFileInfo info(path);
    // Anything that is neither a link nor a regular file, a folder for instance, is refused even
    // with --force; a link is let through to the --force check, since WriteOut replaces a link
    // rather than following it.
    if (!info.isSymLink() && !info.isFile()) {
        cli.Error(path + QStringLiteral(" is not a regular file; nothing is written there."));
        return ExitNotWritten;
    }
    // This check runs before any register is connected, so a file that would be refused costs no
    // transfer; WriteOut checks again at write time, because the name may be taken meanwhile.
    if (force) return std::nullopt;
    cli.Error(path + QStringLiteral(" already exists; give --force to replace it."));
    return ExitNotWritten;
}

// Writes a file the command makes, whole: what is at its name is replaced only
// with --force, also when it appeared while the command ran; a link there is
// replaced, never followed. `more` follows the error.
std::optional<int> WriteOut(Cli& cli, const QString& path, const QByteArray& bytes, bool force,
                            const QString& more = {}) {
    QString why;
    // Each outcome of WriteFileSafely gets its own message, with `more` appended so a caller can
    // add what was left undone, and every outcome but Written ends in ExitNotWritten.
    switch (WriteFileSafely(path, bytes, force, &why)) {
        case FileWrite::Written: return std::nullopt;
        case FileWrite::Exists: cli.Error(path + QStringLiteral(" already exists; give --force to replace it.") + more); break;
        case FileWrite::NotAFile: cli.Error(path + QStringLiteral(" is not a regular file; nothing is written there.") + more); break;
        case FileWrite::Failed:
            cli.Error(QStringLiteral("Nie mogę zapisać do pliku ") + path + QStringLiteral(" (") + why + QStringLiteral(").") + more);
            break;
    }
    return ExitNotWritten;
}

// The same --history option is shared by the sales, report and history commands, so all three read
// and write the same history by default.
QCommandLineOption HistoryOption() {
    return Valued("history",
                  "The sales history: a postgresql:// URL or an SQLite file (default: the program's, historia.sqlite "
                  "beside ustaw.cfg or the server named in opcje.ini).",
                  "where");
}

// The history of --history, or the program's. A password on the command line
// would be visible to every user of the machine (ps) for the whole run: refused.
std::optional<HistoryLocation> HistoryGiven(Cli& cli, const QCommandLineParser& parser) {
    // Only a given --history is checked here; without it the program's default location is used.
    if (parser.isSet(QStringLiteral("history"))) {
        const HistoryLocation where = HistoryLocationFrom(parser.value(QStringLiteral("history")));
        // A location that is not PostgreSQL, that is an SQLite file, is taken as given; the
        // password and parameter checks below apply only to URLs.
        if (!where.IsPostgres()) return where;
        const PostgresAddress address = ParsePostgresUrl(where.postgresUrl);
        // The URL is split here only to look for a password and for unusable parameters; the
        // location returned keeps the URL as it was written.
        if (!address.password.isEmpty()) {
            cli.Error(QStringLiteral("--history: no password on the command line (every user sees it in ps); keep it "
                                     "in ~/.pgpass or the file PGPASSFILE names, or in PGPASSWORD for a service."));
            return std::nullopt;
        }
        // Parameters the address cannot take are all listed in one message together with those it
        // does take, so a single run shows every mistake.
        if (!address.unusable.isEmpty()) {
            cli.Error(QStringLiteral("--history: no parameter ") + address.unusable.join(QStringLiteral(", ")) +
                      QStringLiteral(" here (nor a value with ';'); the address takes host, ") +
                      PostgresUrlParameters().join(QStringLiteral(", ")) + QLatin1Char('.'));
            return std::nullopt;
        }
        return where;
    }
    // The settings folder is made first, so on a first run the default history has a folder to
    // live in.
    QDir().mkpath(SettingsDirectory());  // a first run makes the folder
    return DefaultHistoryLocation(SettingsDirectory());
}

// What --tables takes for each command.
bool ReadFromRegister(const TableDescription& t) { return FromRegisterList().contains(t.id); }
// A table may go to the register only when it is on the list of tables sent to the register and is
// also sendable.
bool SentToRegister(const TableDescription& t) { return ToRegisterList().contains(t.id) && SendableToRegister(t.id); }

// Collects, in the order of CommandLineTables, the names of the tables `has` allows; help texts
// and error messages use it, so they list exactly the names --tables accepts for that command.
template <typename Has>
QStringList TableNames(Has has) {
    QStringList names;
    for (RegisterTable id : CommandLineTables())
        if (has(Describe(id))) names << Describe(id).TableName();
    return names;
}

// The tables of --tables (comma-separated, or repeated): those `has` allows.
template <typename Has>
std::optional<QList<RegisterTable>> NamedTables(Cli& cli, const QCommandLineParser& parser, Has has) {
    // Repeated options and comma lists are merged: "--tables vat,groups --tables goods" gives
    // three tables, and empty pieces such as the gap in "vat,,groups" are skipped.
    QList<RegisterTable> out;
    for (const QString& value : parser.values(QStringLiteral("tables"))) {
        for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const TableDescription* found = nullptr;
            // A name matches only when the table is also one `has` allows, so a real table that
            // this command cannot take is refused as if it were unknown.
            for (RegisterTable id : CommandLineTables())
                if (part.trimmed() == QLatin1String(Describe(id).name) && has(Describe(id))) found = &Describe(id);
            // One bad name refuses the whole option, naming the bad piece and listing the names
            // allowed here; the caller turns nullopt into ExitWrongUse.
            if (!found) {
                cli.Error(QStringLiteral("--tables: no table '") + part.trimmed() + QStringLiteral("' here; one of ") +
                          TableNames(has).join(QStringLiteral(", ")) + QLatin1Char('.'));
                return std::nullopt;
            }
            // A table named twice is kept once, at its first place; an empty result means no
            // --tables was given, and each caller picks its own default for that.
            if (!out.contains(found->id)) out << found->id;
        }
    }
    return out;
}

// Only tables that can be exchanged as CSV are found, by exact, case-sensitive name; anything else
// gives nullptr, which CsvOptions reports.
const TableDescription* CsvTableNamed(const QString& name) {
    for (RegisterTable id : CommandLineTables())
        if (Describe(id).Exchanged() && name == QLatin1String(Describe(id).name)) return &Describe(id);
    return nullptr;
}

// A database file read whole and made this run's working image.
std::optional<int> LoadDatabase(Cli& cli, const QString& path) {
    // Reading failures are reported through the error text rather than through the return value,
    // so a non-empty text is what marks the file as unreadable.
    QString error;
    const LoadedDatabase db = ReadDatabaseFile(path, &error);
    if (!error.isEmpty()) {
        cli.Error(path + QStringLiteral(": ") + error);
        return ExitBadInput;
    }
    // The private image must be ready before the working image can be replaced; its exit code, if
    // any, is returned unchanged.
    if (auto e = cli.PrivateImage()) return e;
    // A fresh image first, so what lies behind the file's part of the image is
    // there as the program has it.
    if (CreateDatabaseImage(cli.image, 1, QStringLiteral("PLN"), &error) != 0 ||
        !ReplaceWorkingImage(cli.image, WorkingImagePath(), db.image)) {
        // When the replace step fails without a reason the error text stays empty, so a generic
        // message is shown instead.
        cli.Error(error.isEmpty() ? QStringLiteral("Cannot write the working image.") : error);
        return ExitNotWritten;
    }
    return std::nullopt;
}

// `replace` is true by default, so import writes over the database file it read; backup passes
// --force instead, so there an existing file is refused before anything is written.
std::optional<int> SaveDatabase(Cli& cli, const QString& path, bool replace = true) {
    if (!replace && PathTaken(path)) {
        cli.Error(path + QStringLiteral(" already exists; give --force to replace it."));
        return ExitNotWritten;
    }
    // Each failure of WriteDatabaseFile is reported with the path and gives ExitNotWritten.
    switch (WriteDatabaseFile(cli.image, path, replace)) {
        case SaveResult::Saved: return std::nullopt;
        case SaveResult::TargetUnusable: cli.Error(path + QStringLiteral(": Nie mogę otworzyć pliku docelowego")); break;
        case SaveResult::WriteFailed: cli.Error(path + QStringLiteral(": Wystąpił błąd zapisu")); break;
    }
    return ExitNotWritten;
}

// A transfer that did not finish: stopped by a signal, or the line failed.
int Unfinished(Cli& cli, const QString& what) {
    // An interrupt is told apart from a line failure: a cancelled run exits ExitCancelled, any
    // other unfinished transfer exits ExitNoRegister, and the caller returns whichever code this
    // gives.
    if (cli.Interrupted()) {
        cli.Error(what + QStringLiteral(": cancelled; nothing more was sent or read."));
        return ExitCancelled;
    }
    cli.Error(what + QStringLiteral(": the register stopped answering, or the line failed."));
    return ExitNoRegister;
}

// The exit code of one exchange whose refusal the reader did not show.
int AnswerExit(Cli& cli, const Answer& a, const QString& check = QString()) {
    // An accepted answer gives ExitDone and shows nothing.
    if (a.Accepted()) return ExitDone;
    // For a refusal the register's code is kept in cli.registerError, and the message with its
    // advice is shown only when the reader has not already shown it (`told`).
    if (a.kind == AnswerKind::Refused) {
        cli.registerError = a.errorCode;
        if (!a.told) cli.prompts.Message(RegisterErrorMessage(a.errorCode) + RefusalAdvice(a.errorCode), {}, PromptIcon::Error);
        return ExitRefused;
    }
    // A stopped exchange also exits ExitRefused, but without any message here.
    if (a.kind == AnswerKind::Stopped) return ExitRefused;
    // The link's words for it, as the windows say it.
    const QString why = AnswerMessage(a, cli.link, check);
    // The link's explanation is shown only when there is one and the link has not been lost.
    if (!why.isEmpty() && !cli.link.Lost()) cli.prompts.Message(why, {}, PromptIcon::Error);
    // An answer that went unconfirmed gets its own exit code; every other kind that reaches this
    // line counts as no register.
    return a.kind == AnswerKind::Unconfirmed ? ExitUnconfirmed : ExitNoRegister;
}

// An absent value becomes JSON null rather than an empty string, so a field the register did not
// report can be told apart from one that is empty.
QJsonValue Json(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }

}  // namespace

// ---------------------------------------------------------------------------

int CommandFind(Cli& cli, const QStringList& arguments) {
    QCommandLineParser parser;
    // Find has no options of its own, only the common ones, port and address included.
    if (auto e = ParseCommand(cli, parser, "find", "[--port PORT] [--address N] [options]",
                              "Looks for registers on every COM port (or the one given) at every address 1-9 "
                              "(or the one given), at 115200 baud unless --baud says otherwise. One line per "
                              "register: port, address, unique number, software version.",
                              {}, arguments))
        return *e;
    // With --port only that port is scanned; otherwise every port that can be opened is, and
    // progress names each port as it is tried.
    QList<int> ports;
    if (parser.isSet(QStringLiteral("port"))) ports << cli.link.Port();
    else ports = OpenablePorts(cli.link, [&](int port) { cli.Progress(QStringLiteral("COM %1").arg(port)); });
    PortScan scan;
    // Without --address every address 1-9 is probed on each port, so a full scan makes up to nine
    // probes per port.
    scan.addresses = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (parser.isSet(QStringLiteral("address"))) scan.addresses = {cli.link.Address()};
    scan.settings = cli.link.Settings();
    // The scan speed defaults to 115200 baud, and only an explicit --baud overrides it; the other
    // line settings come from the common options.
    if (!parser.isSet(QStringLiteral("baud"))) scan.settings->baud = 115200;
    // Progress names each port and address as it is probed, which lets a long scan be followed.
    scan.probing = [&](int port, int address) {
        cli.Progress(QStringLiteral("%1, address %2").arg(cli.PortName(port)).arg(address));
    };
    const QList<FoundRegister> found = ScanPorts(cli.link, ports, scan);
    // An interrupted scan prints no list at all, not even the registers found before the
    // interrupt.
    if (cli.Interrupted()) return Unfinished(cli, QStringLiteral("find"));

    QJsonArray registers;
    QStringList lines;
    // The scan only finds registers; each one is then opened on its own port and address to read
    // its information, and closed again before the next.
    for (const FoundRegister& r : found) {
        // Each register found tells who it is.
        PortSettings settings = *scan.settings;
        settings.port = r.port;
        cli.link.UseSettings(settings);
        cli.link.SetAddress(uint8_t(r.address));
        std::optional<RegisterInformation> info;
        // A register that cannot be opened, or that gives no information, is still listed, with
        // "?" in place of its unique number and software version.
        if (cli.link.OpenRegisterPort(false) == 0) info = ReadInformation(cli.link);
        cli.link.ClosePort();
        const QString unique = info ? info->Text(InfoField::UniqueNumber) : QString();
        const QString version = info ? info->Text(InfoField::SoftwareVersion) : QString();
        // The text is one tab-separated line per register, while the JSON also gives the device
        // path of the port.
        lines << QStringLiteral("%1\taddress %2\tunique number %3\tsoftware %4")
                     .arg(cli.PortName(r.port))
                     .arg(r.address)
                     .arg(unique.isEmpty() ? QStringLiteral("?") : unique, version.isEmpty() ? QStringLiteral("?") : version);
        registers.append(QJsonObject{{QStringLiteral("port"), cli.PortName(r.port)},
                                     {QStringLiteral("device"), ComPortPath(r.port)},
                                     {QStringLiteral("address"), r.address},
                                     {QStringLiteral("uniqueNumber"), unique},
                                     {QStringLiteral("softwareVersion"), version}});
    }
    // The result goes out even when it is empty, and only after that is the lack of registers
    // reported as an error, so a script sees both the empty list and ExitNoRegister.
    cli.Result(lines.join(QLatin1Char('\n')), QJsonObject{{QStringLiteral("registers"), registers}});
    if (found.isEmpty()) {
        cli.Error(QStringLiteral("Nie wykryto żadnej kasy podłączonej do tego komputera."));
        return ExitNoRegister;
    }
    return ExitDone;
}

int CommandInfo(Cli& cli, const QStringList& arguments) {
    QCommandLineParser parser;
    if (auto e = ParseCommand(cli, parser, "info", "[options]",
                              "Reads the register's information record: software, unique number, fiscal memory, "
                              "the last daily report, the register's state.",
                              {}, arguments))
        return *e;
    // Connect may give an exit code, which ends the command unchanged.
    if (auto e = cli.Connect()) return *e;
    // Information that cannot be read ends the command with ExitNoRegister and no message from
    // here.
    const std::optional<RegisterInformation> info = ReadInformation(cli.link);
    if (!info) return ExitNoRegister;
    QString text;
    QJsonObject values;
    // The text follows the layout of the information groups and rows, while the JSON puts every
    // row's key in one flat object.
    for (const InfoGroup& g : InformationGroups()) {
        // The planned currency change is shown only when one is planned.
        const bool change = QLatin1String(g.title) == QLatin1String("Zmiana waluty ewidencyjnej");
        if (!change || info->changePlanned) text += QString::fromUtf8(g.title) + QLatin1Char('\n');
        for (const InfoRow& row : g.rows) {
            std::optional<QString> value;
            // A row's value is found by comparing labels; a row the register did not report stays
            // absent: null in the JSON, an empty text after the caption.
            for (const InfoValue& v : info->values)
                if (qstrcmp(v.label, row.label) == 0) value = v.text;
            values.insert(QString::fromLatin1(row.key), Json(value));
            if (!change || info->changePlanned)
                text += QStringLiteral("  ") + QString::fromUtf8(row.caption) + QStringLiteral(": ") +
                        value.value_or(QString()) + QLatin1Char('\n');
        }
    }
    cli.Result(text, QJsonObject{{QStringLiteral("port"), cli.PortName(cli.link.Port())},
                                 {QStringLiteral("address"), int(cli.link.Address())},
                                 {QStringLiteral("values"), values}});
    return ExitDone;
}

int CommandSales(Cli& cli, const QStringList& arguments) {
    QCommandLineParser parser;
    if (auto e = ParseCommand(
            cli, parser, "sales", "--csv FILE | --csv-dir FOLDER [--clear] [options]",
            "Downloads the register's sales per goods, keeps them in the sales history and writes them as CSV "
            "(Numer;Nazwa;PTU;Ilość;Wartość;, Windows-1250), the whole file or nothing. With --clear the register's "
            "sales are read once more right before clearing (what sold meanwhile is kept and written too) and "
            "cleared only once the whole download is in the history and in the file; a download that did not finish "
            "clears nothing. Exits 9 when the history did not take the download.",
            {Valued("csv", "The CSV file to write.", "file"),
             Valued("csv-dir", "Or a folder: the file is named after the register (--register, else \"kasa\") and "
                               "the day, e.g. \"Sklep Rynek-2026-12-13.csv\".", "folder"),
             HistoryOption(),
             Flag("clear", "Clear the register's sales once the file is written."),
             Flag("all", "Every goods record, not only those with sales."),
             Flag("force", "Replace the CSV file when it exists.")},
            arguments))
        return *e;
    // The output path and its check come first, so a bad file or folder is refused before the
    // register or the history is touched.
    const std::optional<QString> chosen = OutputPath(cli, parser, "csv", "csv-dir", "sales", QStringLiteral(".csv"));
    if (!chosen) return ExitWrongUse;
    const QString path = *chosen;
    // --force is read once here and again when writing, so both checks follow the same option.
    if (auto e = MayWrite(cli, path, parser.isSet(QStringLiteral("force")))) return *e;
    // A refused --history, for example one holding a password, ends the command before any
    // connection.
    const std::optional<HistoryLocation> given = HistoryGiven(cli, parser);
    if (!given) return ExitWrongUse;
    const HistoryLocation where = *given;
    if (auto e = cli.Connect()) return *e;

    SalesTable table;
    // A night without sales is a result (0 goods), not a message for the mail of cron.
    const ReadOutcome out = ReadSales(cli.link, !parser.isSet(QStringLiteral("all")), table, [&](int stored) {
        cli.Progress(QStringLiteral("sales: %1 goods").arg(stored));
    }, false);
    // A download that did not finish leaves the history, the file and the register's sales
    // untouched.
    if (!out.complete) return Unfinished(cli, QStringLiteral("sales"));
    // Records outside the range are skipped with a warning only: the rest of the download goes on
    // into the history and the file.
    if (out.skipped > 0) cli.prompts.Message(QStringLiteral("Pominięto %1 rekordów spoza zakresu.").arg(out.skipped), {}, PromptIcon::Warning);
    // Into the history before anything else.
    const bool nonZeroOnly = !parser.isSet(QStringLiteral("all"));
    const bool clear = parser.isSet(QStringLiteral("clear"));
    // The download goes into the history before the file is written or anything is cleared, so the
    // clearing below can depend on it.
    RecordedSales recorded = RecordSalesDownload(where, cli.link, table, nonZeroOnly, nullptr, cli.clock.Now());
    // `stored` tells a new entry apart from one the history already held; it feeds the "stored"
    // and "already stored" of the JSON.
    bool stored = recorded.result == StoreResult::Stored;
    bool changed = false;
    // The second read is made only when clearing was asked for and the first download was kept, so
    // a history failure never leads to clearing.
    if (clear && recorded.Kept()) {
        // Read once more right before clearing: what sold meanwhile is kept
        // and written too.
        const SalesReread again = RereadBeforeClearing(where, cli.link, table, nonZeroOnly, nullptr, cli.clock.Now());
        // A second read that did not finish returns before the file is written, and nothing is
        // cleared.
        if (!again.complete) return Unfinished(cli, QStringLiteral("sales"));
        // The reread's record replaces the first one, so clearing and the message below judge what
        // was read last.
        recorded = again.recorded;
        changed = again.changed;
        // The download counts as newly stored when either read stored it; for example, stored the
        // first time and found already there the second time, it is still reported as "stored".
        stored = stored || recorded.result == StoreResult::Stored;
    }
    // A history failure is shown at once, but the file is still written below; the exit code comes
    // after that.
    if (!recorded.Kept()) cli.prompts.Message(HistoryFailureText(where, recorded), {}, PromptIcon::Error);
    // A file that cannot be written ends the command before clearing, and with --clear the message
    // says the sales were not cleared.
    if (auto e = WriteOut(cli, path, SalesCsv(table), parser.isSet(QStringLiteral("force")),
                          clear ? QStringLiteral(" The register's sales were not cleared.") : QString()))
        return *e;
    // "cleared" starts false and is set to true only after the register accepts the clearing.
    QJsonObject result{{QStringLiteral("file"), path},
                       {QStringLiteral("records"), int(table.Occupied().size())},
                       {QStringLiteral("cleared"), false},
                       {QStringLiteral("history"), !recorded.Kept() ? QStringLiteral("failed")
                                                   : stored         ? QStringLiteral("stored")
                                                                    : QStringLiteral("already stored")}};
    QString text = QStringLiteral("%1 goods written to %2").arg(table.Occupied().size()).arg(path);
    if (changed) {
        result.insert(QStringLiteral("sold_while_reading"), true);
        text += QStringLiteral(" (read again before clearing: the register had sold more)");
    }
    // A download the history did not take still leaves a written file, but the command exits
    // ExitHistoryNotTaken (9 in the help) and never clears, because nothing would hold those sales
    // afterwards.
    if (!recorded.Kept()) {
        // A download the history lacks is a file not written: a script must
        // not take it for kept. Nobody to tell the risk to: not cleared either.
        if (clear) cli.Error(QStringLiteral("The register's sales were not cleared: the sales history did not take them."));
        else cli.Error(QStringLiteral("The sales history did not take the download; the CSV file was written."));
        cli.Result(text, result);
        return ExitHistoryNotTaken;
    }
    // Clearing is the last step, made only once the history holds the download and the file is
    // written.
    if (clear) {
        const Answer a = ClearRegisterSales(cli.link);
        if (!a.Accepted()) {
            // An unconfirmed clearing is reported unless the link is lost; a clearing that was
            // never sent gets no message here.
            if (a.kind == AnswerKind::Unconfirmed) {
                if (!cli.link.Lost()) cli.prompts.Message(SalesClearUnconfirmed(), {}, PromptIcon::Error);
            } else if (a.Sent()) {
                const QString why = AnswerMessage(a, cli.link);
                cli.prompts.Message(QStringLiteral("Sprzedaż nie została skasowana.") +
                                        (why.isEmpty() ? QString() : QLatin1Char('\n') + why),
                                    {}, PromptIcon::Error);
            }
            // The result is printed even when clearing failed, and its "cleared" stays false.
            cli.Result(text, result);  // the file is written either way
            // The register's error code is kept only for a refusal.
            if (a.kind == AnswerKind::Refused) cli.registerError = a.errorCode;
            // A refusal, an unconfirmed clearing and a line failure each get their own exit code.
            return a.kind == AnswerKind::Refused       ? ExitRefused
                   : a.kind == AnswerKind::Unconfirmed ? ExitUnconfirmed
                                                       : ExitNoRegister;
        }
        result.insert(QStringLiteral("cleared"), true);
        text += QStringLiteral("; the register's sales cleared");
        QString why;
        // A clearing the history could not note is only a warning: the register is already cleared
        // and the file written, so the exit stays ExitDone.
        if (!RecordClearing(where, recorded, cli.clock.Now(), &why))
            cli.prompts.Message(QStringLiteral("Historia sprzedaży nie zanotowała skasowania (") + why.trimmed() +
                                    QStringLiteral(")."),
                                {}, PromptIcon::Warning);
    }
    cli.Result(text, result);
    return ExitDone;
}

int CommandBackup(Cli& cli, const QStringList& arguments) {
    QCommandLineParser parser;
    // The help lists exactly the tables that can be read from the register, the same names
    // --tables accepts here.
    const QString names = TableNames(ReadFromRegister).join(QStringLiteral(", "));
    const QByteArray tablesHelp =
        (QStringLiteral("The tables to copy, comma-separated (default: all): ") + names +
         QStringLiteral(". Goods need vat, packagings and groups. The receipt header and the quick keys always come."))
            .toUtf8();
    if (auto e = ParseCommand(
            cli, parser, "backup", "--out FILE.zkf | --out-dir FOLDER [--tables LIST] [options]",
            "Copies the register's programming into a new database file, written whole beside the target and then "
            "renamed over it.",
            {Valued("out", "The database file to write.", "file"),
             Valued("out-dir", "Or a folder: the file is named after the register (--register, else \"kasa\") and "
                               "the day, e.g. \"Sklep Rynek-2026-12-13.zkf\".", "folder"),
             Valued("tables", tablesHelp.constData(), "list"),
             Flag("force", "Replace the database file when it exists.")},
            arguments))
        return *e;
    const std::optional<QString> chosen = OutputPath(cli, parser, "out", "out-dir", "backup", QStringLiteral(".zkf"));
    if (!chosen) return ExitWrongUse;
    // Only tables that can be read from the register may be named; an empty list means all of
    // them.
    const auto tables = NamedTables(cli, parser, ReadFromRegister);
    if (!tables) return ExitWrongUse;
    const QList<RegisterTable> ticks = tables->isEmpty() ? FromRegisterList() : *tables;
    // Goods are refused without their vat, packaging and group tables: the program's own warning
    // goes first, then the usage error.
    if (GoodsLackTheirTables(ticks)) {
        // The program's own warning, then what to do here.
        cli.prompts.Message(QStringLiteral("Baza towarów jest powiązana z bazą stawek PTU, opakowań oraz grup towarowych."),
                            {}, PromptIcon::Warning);
        cli.Error(QStringLiteral("--tables: goods need vat, packagings and groups; add them."));
        return ExitWrongUse;
    }
    const QString path = *chosen;
    // The file is checked before the image is made or the register is connected.
    if (auto e = MayWrite(cli, path, parser.isSet(QStringLiteral("force")))) return *e;
    if (auto e = cli.PrivateImage()) return *e;
    QString error;
    // A fresh image is made for the copy; a non-zero result from CreateDatabaseImage means it
    // failed, and its error text is shown.
    if (CreateDatabaseImage(cli.image, 1, QStringLiteral("PLN"), &error) != 0) {
        cli.Error(error);
        return ExitNotWritten;
    }
    // The register is connected only after the file and the image are ready, so a bad target ends
    // the command without any transfer.
    if (auto e = cli.Connect()) return *e;
    // Progress reports the records read so far and the table being read now.
    const FromRegisterOutcome out = CopyRegisterToImage(cli.link, cli.image, ticks, [&](const CopyProgress& p) {
        cli.Progress(QStringLiteral("%1 records read, now %2").arg(p.done).arg(p.name));
    });
    // A copy that failed or was cancelled writes no file at all, so no partial backup is left.
    if (out.failed || out.cancelled) return Unfinished(cli, QStringLiteral("backup (no file written)"));
    // The file is written only after the whole copy, and --force decides whether an existing file
    // may be replaced.
    if (auto e = SaveDatabase(cli, path, parser.isSet(QStringLiteral("force")))) return *e;
    QJsonArray read;
    QString text;
    // Each table copied is reported with its record count and whether it was read completely.
    for (const TableRead& t : out.tables) {
        read.append(QJsonObject{{QStringLiteral("table"), t.name},
                                {QStringLiteral("records"), t.records},
                                {QStringLiteral("complete"), t.complete}});
        text += QStringLiteral("%1: %2 records\n").arg(t.name).arg(t.records);
    }
    cli.Result(text + QStringLiteral("written to ") + path,
               QJsonObject{{QStringLiteral("file"), path}, {QStringLiteral("tables"), read}});
    return ExitDone;
}

namespace {

// A refused record named as the synchronization window names it.
QJsonObject RefusedJson(const QString& table, int number, const QString& name, int code) {
    // The JSON form of a refused record: table, number, name, and the text of the register's error
    // code.
    return QJsonObject{{QStringLiteral("table"), table},
                       {QStringLiteral("number"), number},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("error"), RegisterErrorText(code)}};
}
// The text form of a refused record: the table, then the number, a dot and the name, then a dash
// and the register's error text.
QString RefusedLine(const QString& table, int number, const QString& name, int code) {
    return table + QStringLiteral(": ") + QString::number(number) + QLatin1Char('.') + name + QStringLiteral(" - ") +
           RegisterErrorText(code);
}


// Only the records that differ from the register's, table by table: the
// register's tables read first, then each differing record written as the
// synchronization window writes its ticked rows.
int ProgramChanged(Cli& cli, const QList<RegisterTable>& order, bool fast, bool dryRun) {
    QJsonArray tables, refused;
    QString text;
    // The count of refusals across all tables decides the exit code at the end.
    int refusedCount = 0;
    // Tables are handled in the order given, reading each from the register, comparing it and
    // writing it before the next one is read.
    for (RegisterTable id : order) {
        const SyncMember& member = SyncMemberOf(id);
        const QString entry = Describe(id).TableName();
        // The mirror holds the register's records of this table as read, to be compared with the
        // image.
        RegisterTableMirror mirror = MirrorFor(member);
        // An empty table is no news here: nothing differs from it but what is sent.
        const SeriesRequest request{member.Command(), member.ReplyLength(), 1, true, false};
        // The register's whole table is read first; progress counts the records stored so far.
        const ReadOutcome read = ReadRegisterTable(cli.link, request, mirror, [&](int stored) {
            cli.Progress(QStringLiteral("%1: reading %2").arg(entry).arg(stored));
        });
        // A read that did not finish ends the run with the Unfinished code; tables handled before
        // it are not summarised.
        if (!read.complete) return Unfinished(cli, entry);
        // Only records whose image contents differ from the mirror are picked.
        const QList<int> differing = DifferingRecords(cli.image, member, mirror);
        const QList<int> pcList = member.records->PcNumbers(cli.image);
        QList<TickedRow> ticked;
        // Each differing record is ticked with its place in the image's numbering list and its
        // number, as the window ticks its rows.
        for (int n : differing) ticked << TickedRow{int(pcList.indexOf(n)), n};
        // A dry run reads the register and compares, but only lists the differing numbers and
        // writes nothing.
        if (dryRun) {
            QJsonArray numbers;
            for (int n : differing) numbers.append(n);
            tables.append(QJsonObject{{QStringLiteral("table"), entry},
                                      {QStringLiteral("differing"), int(differing.size())},
                                      {QStringLiteral("numbers"), numbers}});
            text += QStringLiteral("%1: %2 differing, would be sent\n").arg(entry).arg(differing.size());
            continue;
        }
        WriteOutcome out;
        // A table with no differences sends nothing, and its counts stay those of an empty
        // WriteOutcome.
        if (!ticked.isEmpty()) {
            WriteEvents events;
            events.progress = [&](const WriteOutcome& sofar) {
                cli.Progress(QStringLiteral("%1: %2/%3").arg(entry).arg(sofar.done).arg(ticked.size()));
            };
            // Only answers carrying a register error are counted as refusals; each is shown and
            // recorded, and cli.registerError keeps the last code.
            events.answered = [&](const TickedRow& t, const Answer& a) {
                if (a.ack != AckRegisterError) return;
                ++refusedCount;
                cli.registerError = a.errorCode;
                const QString name = StoredRecordName(cli.image, member, t.number);
                cli.prompts.Message(RefusedLine(entry, t.number, name, a.errorCode), {}, PromptIcon::Error);
                refused.append(RefusedJson(entry, t.number, name, a.errorCode));
            };
            // --fast lets WriteRecords send each record as soon as the last is acknowledged.
            out = WriteRecords(cli.link, cli.image, member.writing, ticked, 0, fast, events);
        }
        // Each table reports how many records differed, were sent, were accepted and were refused.
        tables.append(QJsonObject{{QStringLiteral("table"), entry},
                                  {QStringLiteral("differing"), int(differing.size())},
                                  {QStringLiteral("sent"), out.done},
                                  {QStringLiteral("accepted"), out.accepted},
                                  {QStringLiteral("refused"), out.refused}});
        text += QStringLiteral("%1: %2 differing, %3 accepted").arg(entry).arg(differing.size()).arg(out.accepted) +
                (out.refused ? QStringLiteral(", %1 refused").arg(out.refused) : QString()) + QLatin1Char('\n');
        // A failed write or an interrupt prints what was done so far, then ends the run with the
        // Unfinished code.
        if (out.failed || cli.Interrupted()) {
            cli.Result(text, QJsonObject{{QStringLiteral("tables"), tables}, {QStringLiteral("refused"), refused}});
            return Unfinished(cli, entry);
        }
    }
    // The JSON holds "refused" only on a real run, and "dryRun" only on a dry run.
    QJsonObject result{{QStringLiteral("tables"), tables}};
    if (dryRun) result.insert(QStringLiteral("dryRun"), true);
    else result.insert(QStringLiteral("refused"), refused);
    cli.Result(text, result);
    // Any refused record makes the exit ExitRefused, even when every other record was accepted.
    return refusedCount > 0 ? ExitRefused : ExitDone;
}

// What --all sends beside the tables: the receipt header always, the footer and
// the HALO table only where the file holds them. A backup cannot read those two
// from the register, so a backup's are a new database's: sending them would
// blank the register's footer and reset its HALO amounts.
struct WholeText {
    // The name used in output and in the JSON.
    const char* name;
    // Where the block lies in the image, in bytes.
    int offset;
    // Its length in bytes, read from the image as one block.
    int size;
    bool always;   // a backup holds it: sent whatever it holds
    bool drain;    // as its editor sends it: stale input drained first
    // Builds the frame that carries the block's bytes to the register.
    Frame (*frame)(const QByteArray& bytes);
};
// The footer and HALO entries are not `always`, so HeldByTheFile compares them with a new image;
// the HALO block alone is sent without draining first.
const WholeText kWholeTexts[] = {
    {"header", layout::kHeader, layout::kHeaderSize, true, true, [](const QByteArray& b) { return HeaderFrame(b); }},
    {"footer", layout::kFooter, layout::kFooterSize, false, true, [](const QByteArray& b) { return FooterFrame(b, 0); }},
    {"halo", layout::kHalo + 4, 4 * (layout::kHaloEntries - 1), false, false,
     [](const QByteArray& b) { return HaloFrame(b); }},
};

// Tells whether a block is to be sent with --all.
bool HeldByTheFile(WorkImage& image, const WholeText& t) {
    // An `always` block counts as held without any comparison.
    if (t.always) return true;
    // The new image's bytes are built once and kept for every later call.
    static const QByteArray fresh = NewImageBytes(QStringLiteral("PLN"));
    // A block differs from a new image's when any of its bytes differs, and then it counts as held
    // by the file.
    return image.ReadBytesAt(t.offset, t.size) != fresh.mid(t.offset, t.size);
}

}  // namespace

int CommandProgram(Cli& cli, const QStringList& arguments) {
    QCommandLineParser parser;
    // The help lists the tables that may be sent, with the defaults of both modes.
    const QByteArray tablesHelp =
        (QStringLiteral("The tables to send, comma-separated: ") +
         TableNames(SentToRegister).join(QStringLiteral(", ")) +
         QStringLiteral(". Default: every table but the VAT rates, which go only when named. With --changed-only: "
                        "the numbered tables only (not vat, not quick-keys)."))
            .toUtf8();
    if (auto e = ParseCommand(
            cli, parser, "program", "--db FILE.zkf [--all | --tables LIST | --changed-only] [--fast] [--dry-run] [options]",
            "Programs the register from a database file: every record of the tables named, in the register's order "
            "(VAT rates, packagings, groups, goods, discounts, cashiers, payment forms, currencies, quick keys). "
            "With --changed-only the register's tables are read first and only the records that differ are sent, so "
            "the sales counters of unchanged goods are never touched. Each record the register refuses is named.",
            {Valued("db", "The database file to send.", "file"),
             Valued("tables", tablesHelp.constData(), "list"),
             Flag("changed-only", "Send only the records that differ from the register's."),
             Flag("all", "A whole backup back: every table, the quick keys, the receipt header, and the footer and HALO "
                         "table where the file holds them (a backup cannot read them from the register); the VAT rates "
                         "too when --tables vat is also given. The goods units are not kept in a database file."),
             Flag("dry-run", "List what would be sent and send nothing (with --changed-only the register's tables "
                             "are read to compare them)."),
             Flag("fast", "Send each record as soon as the last is acknowledged (falls back to the fixed waits "
                          "when the register is busy).")},
            arguments))
        return *e;
    // --db is required before anything else is checked.
    if (auto e = Required(cli, parser, "db", "program")) return *e;
    const bool changedOnly = parser.isSet(QStringLiteral("changed-only"));
    const bool whole = parser.isSet(QStringLiteral("all"));
    const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
    // --all and --changed-only cannot be combined, and together they are refused before any file
    // is read.
    if (whole && changedOnly) {
        cli.Error(QStringLiteral("--all sends every record, --changed-only those that differ: give one of them."));
        return ExitWrongUse;
    }
    // Which names --tables accepts depends on the mode: with --changed-only numbered tables,
    // otherwise tables that can be sent.
    const auto tables = NamedTables(cli, parser, [&](const TableDescription& t) {
        return changedOnly ? t.Numbered() : SentToRegister(t);
    });
    if (!tables) return ExitWrongUse;
    // The database is loaded before any connection, so a bad file fails without touching the
    // register; even a dry run needs it.
    if (auto e = LoadDatabase(cli, parser.value(QStringLiteral("db")))) return *e;
    // A dry run of a whole or plain programming needs no register at all.
    if (!(dryRun && !changedOnly))
        if (auto e = cli.Connect()) return *e;

    // The changed-only mode goes through ProgramChanged, which reads the register even on a dry
    // run.
    if (changedOnly) {
        // The register's order: packagings and groups before the goods that name them.
        QList<RegisterTable> order;
        // The order is that of NumberedTables, not the order --tables named them in; an empty list
        // takes every numbered table.
        for (RegisterTable id : NumberedTables())
            if (tables->isEmpty() || tables->contains(id)) order << id;
        return ProgramChanged(cli, order, parser.isSet(QStringLiteral("fast")), dryRun);
    }

    // In the list's order, as the copy window ticks them.
    QList<RegisterTable> ticks;
    // Named tables are always sent, Vat included; with --all or no --tables every sendable table
    // but Vat is added, so "--all --tables vat" sends Vat together with the rest, in the list's
    // order.
    for (RegisterTable id : ToRegisterList())
        if (tables->contains(id) || ((whole || tables->isEmpty()) && SendableToRegister(id) && id != RegisterTable::Vat))
            ticks << id;
    // Whole blocks are considered only with --all; each goes either to `texts` (sent) or to
    // `leftAlone` (the register's kept).
    QList<const WholeText*> texts, leftAlone;
    for (const WholeText& t : kWholeTexts)
        if (whole) (HeldByTheFile(cli.image, t) ? texts : leftAlone) << &t;

    // A plain or --all dry run counts what would be sent without any register.
    if (dryRun) {
        QJsonArray planned;
        QString text;
        for (RegisterTable id : ticks) {
            const QString name = Describe(id).TableName();
            // The count is how many records of this one table would be sent.
            const int records = RecordsToSend(cli.image, {id});
            planned.append(QJsonObject{{QStringLiteral("table"), name}, {QStringLiteral("records"), records}});
            text += QStringLiteral("%1: %2 records\n").arg(name).arg(records);
        }
        // Each whole block counts as one record.
        for (const WholeText* t : texts) {
            planned.append(QJsonObject{{QStringLiteral("table"), QString::fromLatin1(t->name)}, {QStringLiteral("records"), 1}});
            text += QStringLiteral("%1: 1 record\n").arg(QString::fromLatin1(t->name));
        }
        QJsonArray kept;
        for (const WholeText* t : leftAlone) {
            kept.append(QString::fromLatin1(t->name));
            text += QStringLiteral("%1: not in the file, the register's left as it is\n").arg(QString::fromLatin1(t->name));
        }
        cli.Result(text + QStringLiteral("nothing sent (--dry-run)"),
                   QJsonObject{{QStringLiteral("dryRun"), true}, {QStringLiteral("tables"), planned},
                               {QStringLiteral("leftAlone"), kept}});
        return ExitDone;
    }
    // The tables go first, through the copy routine the window uses; the whole blocks follow only
    // if it finishes.
    const ToRegisterOutcome out = CopyImageToRegister(cli.link, cli.image, ticks, [&](const CopyProgress& p) {
        cli.Progress(QStringLiteral("%1: %2/%3").arg(p.name).arg(p.done).arg(p.total));
    });
    QJsonArray refused;
    // Each refused record is reported with its name from the image for numbered tables, and with
    // an empty name otherwise; cli.registerError keeps the last code.
    for (const RefusedRecord& r : out.refusedRecords) {
        cli.registerError = r.errorCode;
        const QString entry = Describe(r.table).TableName();
        const QString name =
            Describe(r.table).Numbered() ? StoredRecordName(cli.image, SyncMemberOf(r.table), r.number) : QString();
        cli.prompts.Message(RefusedLine(entry, r.number, name, r.errorCode), {}, PromptIcon::Error);
        refused.append(RefusedJson(entry, r.number, name, r.errorCode));
    }
    // The summary counts what was sent against the total.
    QString text = QStringLiteral("%1 of %2 records sent, %3 refused").arg(out.sent).arg(out.total).arg(out.refused);
    QJsonObject result{{QStringLiteral("sent"), out.sent}, {QStringLiteral("total"), out.total}, {QStringLiteral("refused"), refused}};
    // A copy that failed or was cancelled prints its summary, sends no whole block and ends with
    // the Unfinished code.
    if (out.failed || out.cancelled) {
        cli.Result(text, result);
        return Unfinished(cli, QStringLiteral("program"));
    }
    // Refusals in the tables decide the exit code when the whole blocks go through.
    int code = out.refused > 0 ? ExitRefused : ExitDone;
    QJsonArray sentTexts, kept;
    // Blocks are sent one at a time in the table's order, each built from the image's bytes at its
    // offset.
    for (const WholeText* t : texts) {
        // The block's `drain` flag is passed to the exchange, so stale input is drained first only
        // where its editor does so.
        const Exchange how{t->drain, true, AckStyle::Plain, 0, 800, {}};
        const Answer a = Transact(cli.link, t->frame(cli.image.ReadBytesAt(t->offset, t->size)), how);
        // The first block that is not accepted stops the rest: the summary so far is printed and
        // that block's exit code returned.
        const int e = AnswerExit(cli, a);
        if (e != ExitDone) {
            cli.Result(text, result);
            return e;
        }
        sentTexts.append(QString::fromLatin1(t->name));
        text += QStringLiteral("; ") + QString::fromLatin1(t->name) + QStringLiteral(" sent");
    }
    // Blocks that equal a new image's are reported as left alone, and nothing is sent for them.
    for (const WholeText* t : leftAlone) {
        kept.append(QString::fromLatin1(t->name));
        text += QStringLiteral("; ") + QString::fromLatin1(t->name) + QStringLiteral(" not in the file, left as it is");
    }
    // The "texts" and "leftAlone" keys appear in the JSON only with --all.
    if (whole) {
        result.insert(QStringLiteral("texts"), sentTexts);
        result.insert(QStringLiteral("leftAlone"), kept);
    }
    // Tables with refused records still give ExitRefused even when every whole block was sent.
    cli.Result(text, result);
    return code;
}

namespace {

// Sets up and checks the options shared by import and export; `table` receives the table found,
// and the return is an exit code or nothing.
std::optional<int> CsvOptions(Cli& cli, QCommandLineParser& parser, const char* command, const char* description,
                              const Options& own, const QStringList& arguments, const TableDescription*& table) {
    // The help names exactly the tables that can be exchanged as CSV.
    const QByteArray tableHelp =
        (QStringLiteral("The table: ") +
         TableNames([](const TableDescription& t) { return t.Exchanged(); }).join(QStringLiteral(", ")) + QLatin1Char('.'))
            .toUtf8();
    // The three common options come first and the command's own are appended after them.
    Options options{Valued("db", "The database file.", "file"), Valued("table", tableHelp.constData(), "name"),
                    Valued("csv", "The CSV file.", "file")};
    options += own;
    // No port options are taken: the CSV commands work on files only.
    if (auto e = ParseCommand(cli, parser, command, "--db FILE.zkf --table NAME --csv FILE [options]", description,
                              options, arguments, false))
        return e;
    // All three options are required, and the first one missing is the one reported.
    for (const char* o : {"db", "table", "csv"})
        if (auto e = Required(cli, parser, o, command)) return e;
    // The table must be one exchanged as CSV; the help and the error give the same list.
    table = CsvTableNamed(parser.value(QStringLiteral("table")));
    if (!table) {
        cli.Error(QStringLiteral("--table: no table '") + parser.value(QStringLiteral("table")) +
                  QStringLiteral("'; one of ") +
                  TableNames([](const TableDescription& t) { return t.Exchanged(); }).join(QStringLiteral(", ")) +
                  QLatin1Char('.'));
        return ExitWrongUse;
    }
    return std::nullopt;
}

}  // namespace

int CommandImport(Cli& cli, const QStringList& arguments) {
    QCommandLineParser parser;
    const TableDescription* table = nullptr;
    if (auto e = CsvOptions(cli, parser, "import",
                            "Reads a CSV file (Windows-1250 or UTF-8) into one table of a database file. The whole "
                            "file is checked first: one line that does not convert and nothing is written. The "
                            "database file is written whole beside itself and renamed over the old one.",
                            {}, arguments, table))
        return *e;
    // The CSV is read whole before the database is touched.
    const QString csvPath = parser.value(QStringLiteral("csv"));
    QFile csv(csvPath);
    // A file that cannot be opened is reported with the system's reason and ends in ExitBadInput.
    if (!csv.open(QIODevice::ReadOnly)) {
        cli.Error(csvPath + QStringLiteral(": ") + csv.errorString());
        return ExitBadInput;
    }
    const QByteArray bytes = csv.readAll();
    // The file names its own table in its first line: it must be the one asked for.
    const ParsedCsv parsed = ParseCsv(bytes);
    // A parse error refuses the whole file, so no part of it is imported.
    if (!parsed.error.isEmpty()) {
        cli.Error(csvPath + QStringLiteral(": ") + parsed.error);
        return ExitBadInput;
    }
    // A file with no table line, or one naming another table, is refused, and the message quotes
    // the first line expected.
    if (!parsed.table || *parsed.table != table->id) {
        cli.Error(csvPath + QStringLiteral(": the file is not the table '") + QString::fromLatin1(table->name) +
                  QStringLiteral("' (its first line must be \"") + QString::fromUtf8(table->csvTitle) +
                  QStringLiteral("\")."));
        return ExitBadInput;
    }
    const QString dbPath = parser.value(QStringLiteral("db"));
    // The database is loaded only after the CSV has passed its checks.
    if (auto e = LoadDatabase(cli, dbPath)) return *e;
    // The import works on the image; a conversion error returns before saving, so the database
    // file stays as it was.
    const ImportOutcome out = ImportParsedCsv(cli.image, parsed);
    if (!out.error.isEmpty()) {
        cli.Error(csvPath + QStringLiteral(": ") + out.error);
        return ExitBadInput;
    }
    // The database is saved with replace set, over the file it was read from, so no --force is
    // needed here.
    if (auto e = SaveDatabase(cli, dbPath)) return *e;
    // Numbers outside the table's range are skipped and only counted, not refused, and the count
    // is mentioned only when it is not zero.
    cli.Result(QStringLiteral("%1: %2 records imported into %3").arg(QString::fromLatin1(table->name)).arg(out.written).arg(dbPath) +
                   (out.skipped ? QStringLiteral(" (%1 numbers outside the table skipped)").arg(out.skipped) : QString()),
               QJsonObject{{QStringLiteral("db"), dbPath},
                           {QStringLiteral("table"), QString::fromLatin1(table->name)},
                           {QStringLiteral("written"), out.written},
                           {QStringLiteral("skipped"), out.skipped}});
    return ExitDone;
}

int CommandExport(Cli& cli, const QStringList& arguments) {
    QCommandLineParser parser;
    const TableDescription* table = nullptr;
    if (auto e = CsvOptions(cli, parser, "export",
                            "Writes one table of a database file as CSV, in Windows-1250 as the register's own "
                            "programs write it (or UTF-8 with --utf8), the whole file or nothing.",
                            {Flag("utf8", "UTF-8 with the byte-order mark spreadsheets detect."),
                             Flag("force", "Replace the CSV file when it exists.")},
                            arguments, table))
        return *e;
    const QString csvPath = parser.value(QStringLiteral("csv"));
    // The CSV target is checked before the database is loaded.
    if (auto e = MayWrite(cli, csvPath, parser.isSet(QStringLiteral("force")))) return *e;
    const QString dbPath = parser.value(QStringLiteral("db"));
    if (auto e = LoadDatabase(cli, dbPath)) return *e;
    // --utf8 picks the UTF-8 export; otherwise the Windows-1250 one is used.
    const QByteArray bytes = parser.isSet(QStringLiteral("utf8")) ? ExportCsvUtf8(cli.image, table->id)
                                                                  : ExportCsv(cli.image, table->id);
    // The file is written whole, and --force is checked again at write time.
    if (auto e = WriteOut(cli, csvPath, bytes, parser.isSet(QStringLiteral("force")))) return *e;
    cli.Result(QString::fromLatin1(table->name) + QStringLiteral(": exported to ") + csvPath,
               QJsonObject{{QStringLiteral("csv"), csvPath}, {QStringLiteral("table"), QString::fromLatin1(table->name)}});
    return ExitDone;
}

namespace {

// Pairs a report's command-line name with the class name that FindReport looks up.
struct ReportName {
    const char* name;
    const char* className;
};
// The names accepted as the positional argument, in the order the help lists them.
const ReportName kReports[] = {
    {"periodic", "TWykonywanieRaportuOkresowego"},
    {"sales", "TWykonywanieRaportuSprzedazy"},
    {"inactive-goods", "TWykonywanieRaportuTowarowNieaktywnych"},
    {"vat-base", "TWykonywanieRaportuBazyZPTU"},
    {"plu-base", "TWykonywaniePelnegoRaportuBazyPLU"},
    {"cashier", "TWykonywanieRaportuKasjera"},
    {"shift-sales", "TWykonywanieRaportuZmianowegoSprzedazy"},
    {"discounts", "TWykonywanieRaportuRabatow"},
    {"packagings", "TWykonywanieRaportuOpakowan"},
    {"payment-forms", "TWykonywanieRaportuFormPlatnosci"},
    {"groups", "TWykonywanieRaportuGrupTowarowych"},
    {"fixed-texts", "TWykonywanieRaportuNapisowStalych"},
    {"vat-rates", "TWykonywanieRaportuStawekPTU"},
    {"register-state", "TWykonywanieRaportuStanuKasy"},
    {"quick-keys", "TWykonywanieRaportuKlawiszySzybkich"},
};

// The report's parameters from the options, checked as its window checks what
// is typed: nothing, or the exit code with the window's own message.
std::optional<int> ReportOptions(Cli& cli, const QCommandLineParser& parser, const ReportDescription& d,
                                 ReportParameters& p) {
    // Reports a bad value as a warning prompt and gives ExitWrongUse, as the report's window does.
    auto refuse = [&](const QString& why) -> std::optional<int> {
        cli.prompts.Message(why, {}, PromptIcon::Warning);
        return ExitWrongUse;
    };
    // An unset option gives the fallback; a set one must be a whole number within low..high, so
    // "--cashier 11" or "--cashier x" gives nullopt, and the caller shows the range.
    auto number = [&](const char* option, int low, int high, int fallback) -> std::optional<int> {
        if (!parser.isSet(QString::fromLatin1(option))) return fallback;
        bool ok = false;
        const int v = parser.value(QString::fromLatin1(option)).toInt(&ok);
        if (!ok || v < low || v > high) return std::nullopt;
        return v;
    };
    // --first or --last alone already counts as asking for a range; checking both is left to the
    // report's own check.
    const bool range = parser.isSet(QStringLiteral("first")) || parser.isSet(QStringLiteral("last"));
    p.zeroing = parser.isSet(QStringLiteral("zeroing"));
    p.zeroRecords = parser.isSet(QStringLiteral("zero-records"));
    // --zeroing is allowed only on goods, cashier and zero-record reports.
    if (p.zeroing && !(d.form == ReportForm::Goods || d.form == ReportForm::Cashier || d.form == ReportForm::ZeroRecords) ) {
        cli.Error(QStringLiteral("--zeroing: this report has no zeroing."));
        return ExitWrongUse;
    }
    // Among those, any report but the cashier's must also have hasZeroing, so the cashier report
    // always allows zeroing.
    if (p.zeroing && !d.hasZeroing && d.form != ReportForm::Cashier) {
        cli.Error(QStringLiteral("--zeroing: this report has no zeroing."));
        return ExitWrongUse;
    }
    // Each form checks only its own options; options meant for another form are ignored.
    switch (d.form) {
        case ReportForm::Periodic: {
            // The periodic report is full unless --no-full is given.
            p.full = !parser.isSet(QStringLiteral("no-full"));
            // Dates win over report numbers, which win over a month; giving only --from or only
            // --to leaves the other date invalid, and the whole option is refused.
            if (parser.isSet(QStringLiteral("from")) || parser.isSet(QStringLiteral("to"))) {
                p.periodic = PeriodicMode::ByDates;
                // Dates must be ISO, YYYY-MM-DD.
                p.from = QDate::fromString(parser.value(QStringLiteral("from")), Qt::ISODate);
                p.to = QDate::fromString(parser.value(QStringLiteral("to")), Qt::ISODate);
                if (!p.from.isValid() || !p.to.isValid()) return refuse(QStringLiteral("Błędna data"));
            } else if (range) {
                // The report numbers are checked together, as the window checks its two fields,
                // and its message is shown when they fail.
                const Checked2 c = CheckReportNumbers(parser.value(QStringLiteral("first")), parser.value(QStringLiteral("last")));
                if (!c.error.isEmpty()) return refuse(c.error);
                p.periodic = PeriodicMode::ByNumbers;
                p.first = c.a;
                p.last = c.b;
            } else {
                // Without --month the month comes from ProposedMonth for today's date.
                const QString month = parser.isSet(QStringLiteral("month")) ? parser.value(QStringLiteral("month"))
                                                                           : ProposedMonth(QDate::currentDate());
                // CheckMonthField returns the month in `a` and the year in `b`.
                const Checked2 c = CheckMonthField(month);
                if (!c.error.isEmpty()) return refuse(c.error);
                p.periodic = PeriodicMode::Monthly;
                p.month = c.a;
                p.year = c.b;
            }
            return std::nullopt;
        }
        case ReportForm::Goods:
            // A group wins over a range of goods numbers.
            if (parser.isSet(QStringLiteral("group"))) {
                // The fallback never applies here, since --group is known to be set; only the
                // range 1-20 matters.
                const auto g = number("group", 1, 20, 1);
                if (!g) {
                    cli.Error(QStringLiteral("--group: a goods group is 1-20."));
                    return ExitWrongUse;
                }
                p.scope = GoodsScope::Group;
                p.group = *g;
            } else if (range) {
                // The goods numbers are checked by the window's own check, and its message is
                // shown when they fail.
                const Checked2 c = CheckGoodsNumbers(parser.value(QStringLiteral("first")), parser.value(QStringLiteral("last")));
                if (!c.error.isEmpty()) return refuse(c.error);
                p.scope = GoodsScope::Numbers;
                p.first = c.a;
                p.last = c.b;
            } else {
                // Without a group or a range, the report covers the whole base.
                p.scope = GoodsScope::WholeBase;
            }
            return std::nullopt;
        case ReportForm::Cashier: {
            // The cashier defaults to 1 and must be 1-10.
            const auto c = number("cashier", 1, 10, 1);
            if (!c) {
                cli.Error(QStringLiteral("--cashier: a cashier is 1-10."));
                return ExitWrongUse;
            }
            p.cashier = *c;
            // The cashier report is full only with --full, the opposite of the periodic report's
            // default.
            p.full = parser.isSet(QStringLiteral("full"));
            return std::nullopt;
        }
        // These forms take no parameters beyond zeroing and zero records.
        case ReportForm::ZeroRecords:
        case ReportForm::None: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

int CommandReport(Cli& cli, const QStringList& arguments) {
    QCommandLineParser parser;
    QString list;
    // Each help line shows the name left-aligned in 15 columns, then the caption that FindReport
    // gives for its class.
    for (const ReportName& r : kReports)
        list += QStringLiteral("\n  %1 %2").arg(QString::fromLatin1(r.name), -15).arg(FindReport(QString::fromLatin1(r.className))->caption);
    const QByteArray description =
        (QStringLiteral("Starts one of the register's printed reports, with the checks its window makes. A zeroing "
                        "report clears the register's counters for good: it is made only with --zeroing.\n\nReports:") +
         list)
            .toUtf8();
    // The report command parses by itself rather than through ParseCommand, because it takes one
    // positional name.
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("The report."));
    // The positional name is the report; ParseCommand refuses any other.
    parser.setApplicationDescription(QString::fromUtf8(description));
    // The common options include the port ones, taken below only after the name is known to be
    // good.
    cli.AddCommon(parser);
    parser.addOptions({
        Valued("month", "periodic: the month, MM-RRRR (default: last month).", "month"),
        Valued("from", "periodic: by dates, from YYYY-MM-DD.", "date"),
        Valued("to", "periodic: by dates, to YYYY-MM-DD.", "date"),
        Valued("first", "periodic: the first report number; goods reports: the first goods number.", "n"),
        Valued("last", "periodic: the last report number; goods reports: the last goods number.", "n"),
        Flag("no-full", "periodic: not the full report."),
        Valued("group", "sales, vat-base, plu-base: one goods group, 1-20.", "n"),
        Valued("cashier", "cashier: the cashier, 1-10 (default 1).", "n"),
        Flag("full", "cashier: the full report."),
        Flag("zero-records", "Print the zero records too."),
        Flag("zeroing", "A zeroing report (clears the register's counters; a zeroing sales report first keeps the "
                        "sales it clears in the sales history, and is not made when the history cannot take them)."),
        HistoryOption(),
    });
    // A code from cli.Parse ends the command unchanged.
    if (auto e = cli.Parse(parser, QStringLiteral("report"), QStringLiteral("NAME [parameters] [options]"), arguments))
        return *e;
    const QStringList names = parser.positionalArguments();
    const ReportName* chosen = nullptr;
    // Exactly one positional word must match a report; none, two, or an unknown name all end in
    // the same usage error.
    for (const ReportName& r : kReports)
        if (names.size() == 1 && names[0] == QLatin1String(r.name)) chosen = &r;
    if (!chosen) {
        cli.Error(names.isEmpty() ? QStringLiteral("report needs the report's name. Try 'zelk-tuvo-cli report --help'.")
                                  : QStringLiteral("no report '") + names.join(QLatin1Char(' ')) +
                                        QStringLiteral("'. Try 'zelk-tuvo-cli report --help'."));
        return ExitWrongUse;
    }
    // The line options are taken only once the name is accepted.
    if (auto e = cli.TakeLineOptions(parser)) return *e;
    const ReportDescription& d = *FindReport(QString::fromLatin1(chosen->className));
    ReportParameters p;
    // Parameters are checked before the history and the connection, so a wrong parameter never
    // reaches the register.
    if (auto e = ReportOptions(cli, parser, d, p)) return *e;
    // The history is resolved for every report, not only for zeroing ones.
    const std::optional<HistoryLocation> given = HistoryGiven(cli, parser);
    if (!given) return ExitWrongUse;
    const HistoryLocation where = *given;
    if (auto e = cli.Connect()) return *e;
    // The sales a zeroing sales report clears go into the history first; with
    // nobody to tell the risk to, not without it.
    const KeptReport run = RunReportKeepingSales(where, cli.link, d, p, nullptr, cli.clock.Now(),
                                                 [&](const RecordedSales& kept) {
                                                     cli.prompts.Message(HistoryFailureText(where, kept), {},
                                                                         PromptIcon::Error);
                                                     return false;
                                                 });
    // A held-back report was not made at all, and it exits ExitHistoryNotTaken.
    if (run.heldBack) {
        cli.Error(QStringLiteral("The zeroing report was not made: the sales history did not take the sales it clears."));
        return ExitHistoryNotTaken;
    }
    const ReportResult r = run.result;
    // Refused and stopped both exit ExitRefused; an unconfirmed report has its own code; anything
    // else means no register.
    if (r != ReportResult::Sent)
        return r == ReportResult::Refused || r == ReportResult::Stopped ? ExitRefused
               : r == ReportResult::Unconfirmed                         ? ExitUnconfirmed
                                                                        : ExitNoRegister;
    // "sent" is reported only for a report the register accepted.
    cli.Result(QString::fromLatin1(chosen->name) + QStringLiteral(" report: sent"),
               QJsonObject{{QStringLiteral("report"), QString::fromLatin1(chosen->name)}, {QStringLiteral("sent"), true}});
    return ExitDone;
}

int CommandClock(Cli& cli, const QStringList& arguments) {
    QCommandLineParser parser;
    if (auto e = ParseCommand(cli, parser, "clock", "--now [options]",
                              "Sets the register's clock to this computer's local time.",
                              {Flag("now", "Set it to the time now.")}, arguments))
        return *e;
    // --now is required, so running the command without it changes nothing.
    if (!parser.isSet(QStringLiteral("now"))) {
        cli.Error(QStringLiteral("clock needs --now. Try 'zelk-tuvo-cli clock --help'."));
        return ExitWrongUse;
    }
    if (auto e = cli.Connect()) return *e;
    // The time is taken once, so the time sent and the time shown are the same.
    const QDateTime when = cli.clock.Now();
    Exchange how{true, true, AckStyle::Wait, 0, -1, {}};
    how.effect = true;  // the register may have set its clock though it did not say so
    // The clock frame is built from that time.
    const Answer a = Transact(cli.link, ClockFrame(when), how);
    // The extra text tells the user what to look at on the register when its answer was unclear.
    if (const int e = AnswerExit(cli, a, QStringLiteral("sprawdź datę i godzinę na wyświetlaczu kasy")); e != ExitDone)
        return e;
    // The time shown is in this computer's local time, as sent.
    const QString shown = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    cli.Result(QStringLiteral("The register's clock is set to ") + shown,
               QJsonObject{{QStringLiteral("clock"), shown}});
    return ExitDone;
}

int CommandHistory(Cli& cli, const QStringList& arguments) {
    // The view comes first, as a word of its own.
    QStringList rest = arguments;
    // The second argument, when it does not start with a dash, is taken out as the view, so the
    // parser sees no positional argument; otherwise the view stays empty.
    const QString view = rest.size() > 1 && !rest[1].startsWith(QLatin1Char('-')) ? rest.takeAt(1) : QString();
    QCommandLineParser parser;
    // No port options are taken: the history is read without any register.
    if (auto e = ParseCommand(
            cli, parser, "history", "sums|totals|unsold|downloads [--from YYYY-MM-DD] [--to YYYY-MM-DD] "
                                    "[--register UNIQUE]... [--json | --csv FILE]",
            "Reads the sales history the downloads kept. sums: what each goods sold in the period, per register "
            "(a goods number may mean different goods in different registers); totals: the value sold each day, "
            "or each month with --monthly; unsold: goods the registers reported that sold nothing in the period; "
            "downloads: the downloads kept. The period is the current month by default. In --json, quantities are "
            "integers in ten-thousandths and values integers in grosz.",
            {Valued("from", "The first day of the period (default: the first of this month).", "YYYY-MM-DD"),
             Valued("to", "The last day of the period (default: today).", "YYYY-MM-DD"),
             Valued("register", "A register's unique number; repeated for several (default: every register).",
                    "unique"),
             Flag("monthly", "totals: one figure per month."),
             Valued("csv", "Write the rows as CSV (Windows-1250, as the program's exports) into this file.", "file"),
             Flag("utf8", "The CSV file in UTF-8."),
             Flag("force", "Replace the CSV file when it exists."),
             HistoryOption()},
            rest, false))
        return *e;
    const QStringList views{QStringLiteral("sums"), QStringLiteral("totals"), QStringLiteral("unsold"),
                            QStringLiteral("downloads")};
    // The view is checked after parsing, so --help works without one.
    if (!views.contains(view)) {
        cli.Error(QStringLiteral("history needs one of sums, totals, unsold, downloads. Try 'zelk-tuvo-cli history --help'."));
        return ExitWrongUse;
    }
    // The period defaults to the first day of the clock's month up to the clock's day.
    const QDate today = cli.clock.Now().date();
    // With no --register every register is included; repeating the option selects several.
    HistoryQuery q{QDate(today.year(), today.month(), 1), today, parser.values(QStringLiteral("register"))};
    // --from and --to are parsed in turn, each only when set, each replacing its default.
    for (const auto& [option, day] : {std::pair{"from", &q.from}, std::pair{"to", &q.to}}) {
        if (!parser.isSet(QString::fromLatin1(option))) continue;
        *day = QDate::fromString(parser.value(QString::fromLatin1(option)), Qt::ISODate);
        // A day that does not parse as YYYY-MM-DD is refused, and the option's name is given in
        // the message.
        if (!day->isValid()) {
            cli.Error(QStringLiteral("--%1: a day is written YYYY-MM-DD.").arg(QString::fromLatin1(option)));
            return ExitWrongUse;
        }
    }
    // A period with --from after --to is refused; the same day for both is allowed.
    if (q.from > q.to) {
        cli.Error(QStringLiteral("--from is after --to."));
        return ExitWrongUse;
    }
    // Without --csv the rows are only printed.
    const QString csvPath = parser.value(QStringLiteral("csv"));
    // The CSV target is checked before the history is opened.
    if (!csvPath.isEmpty())
        if (auto e = MayWrite(cli, csvPath, parser.isSet(QStringLiteral("force")))) return *e;
    // A history given with a password is refused before any reading.
    const std::optional<HistoryLocation> given = HistoryGiven(cli, parser);
    if (!given) return ExitWrongUse;
    const HistoryLocation where = *given;
    // Reading makes no history: a mistyped file name is said, not answered empty.
    if (!where.IsPostgres() && !QFileInfo::exists(where.sqliteFile)) {
        cli.Error(QStringLiteral("no sales history at ") + where.sqliteFile + QLatin1Char('.'));
        return ExitBadInput;
    }
    // The SQLite file is known to exist at this point, so opening it only reads it.
    const auto history = SalesHistory::At(where);
    // A history that cannot be opened ends in ExitBadInput, with its own error text.
    if (!history->Open()) {
        cli.Error(QStringLiteral("Nie można otworzyć historii sprzedaży (") + where.Describe() + QStringLiteral("): ") +
                  history->Error().trimmed());
        return ExitBadInput;
    }
    // The selected registers are echoed in the JSON, an empty array meaning every register.
    QJsonArray registers;
    for (const QString& r : q.registers) registers << r;
    QJsonObject result{{QStringLiteral("from"), q.from.toString(Qt::ISODate)},
                       {QStringLiteral("to"), q.to.toString(Qt::ISODate)},
                       {QStringLiteral("registers"), registers}};
    QString text;
    QList<QStringList> csv;
    QJsonArray rows;
    // Sums and unsold share the same columns; only sums add the quantity and the value.
    if (view == QLatin1String("sums") || view == QLatin1String("unsold")) {
        const bool sums = view == QLatin1String("sums");
        // Both queries take the same period and registers.
        const QList<GoodsSum> goods = sums ? history->Sums(q) : history->Unsold(q);
        // The first row of `csv` is the header, which is why the count below subtracts one.
        csv << QStringList{QStringLiteral("Kasa"), QStringLiteral("Numer"), QStringLiteral("Nazwa"),
                           QStringLiteral("Grupa"), QStringLiteral("PTU")};
        // The header's quantity and value columns are added only for sums.
        if (sums) csv[0] << QStringLiteral("Ilość") << QStringLiteral("Wartość");
        for (const GoodsSum& g : goods) {
            QJsonObject row{{QStringLiteral("register"), g.registerUnique},
                            {QStringLiteral("number"), g.number},
                            {QStringLiteral("name"), g.name.trimmed()},
                            {QStringLiteral("vat"), g.vat}};
            // A goods record without a group has no "group" key in the JSON and an empty cell in
            // the CSV.
            if (g.group) row.insert(QStringLiteral("group"), *g.group);
            // Names are trimmed of padding for the JSON, the CSV and the text alike.
            QStringList line{g.registerUnique, QString::number(g.number), g.name.trimmed(),
                             g.group ? QString::number(*g.group) : QString(), g.vat};
            // The number is right-aligned in 4 columns and the name left-aligned in 42.
            text += QStringLiteral("%1 %2 %3").arg(g.registerUnique).arg(g.number, 4).arg(g.name.trimmed(), -42);
            if (sums) {
                // The JSON keeps the raw integers; the text and the CSV use the formatted quantity
                // and value.
                row.insert(QStringLiteral("quantity"), g.quantity);
                row.insert(QStringLiteral("value"), g.value);
                line << FormatQuantity(g.quantity) << FormatHundredths(g.value);
                text += QStringLiteral(" %1 %2").arg(FormatQuantity(g.quantity), 12).arg(FormatHundredths(g.value), 12);
            }
            text += QLatin1Char('\n');
            rows << row;
            csv << line;
        }
        result.insert(QStringLiteral("goods"), rows);
    } else if (view == QLatin1String("totals")) {
        // --monthly is read only by this view.
        const bool monthly = parser.isSet(QStringLiteral("monthly"));
        const QString key = monthly ? QStringLiteral("month") : QStringLiteral("day");
        // The header names the period column by day or by month.
        csv << QStringList{monthly ? QStringLiteral("Miesiąc") : QStringLiteral("Dzień"), QStringLiteral("Wartość")};
        for (const PeriodTotal& t : history->Totals(q, monthly)) {
            // Months print as yyyy-MM, days as ISO dates.
            const QString period = monthly ? t.start.toString(QStringLiteral("yyyy-MM")) : t.start.toString(Qt::ISODate);
            rows << QJsonObject{{key, period}, {QStringLiteral("value"), t.value}};
            csv << QStringList{period, FormatHundredths(t.value)};
            text += QStringLiteral("%1 %2\n").arg(period, -10).arg(FormatHundredths(t.value), 12);
        }
        result.insert(monthly ? QStringLiteral("months") : QStringLiteral("days"), rows);
    } else {
        csv << QStringList{QStringLiteral("Czas"), QStringLiteral("Kasa"), QStringLiteral("Numer kasy"),
                           QStringLiteral("Rodzaj"), QStringLiteral("Towarów"), QStringLiteral("Wartość"),
                           QStringLiteral("Skasowana")};
        // Each download becomes one row in the JSON, the CSV and the text.
        for (const StoredDownload& d : history->DownloadList(q)) {
            // The download time is given in UTC, in ISO form.
            const QString at = d.takenAt.toUTC().toString(Qt::ISODate);
            // The download's kind is shown as the single character its value holds.
            const QString kind = QString(QChar::fromLatin1(char(d.kind)));
            rows << QJsonObject{{QStringLiteral("id"), d.id},
                                {QStringLiteral("taken_at"), at},
                                {QStringLiteral("register"), d.registerUnique},
                                {QStringLiteral("register_number"), d.registerNumber},
                                {QStringLiteral("kind"), kind},
                                {QStringLiteral("goods"), d.goods},
                                {QStringLiteral("value"), d.value},
                                {QStringLiteral("cleared"), d.cleared}};
            csv << QStringList{at, d.registerUnique, QString::number(d.registerNumber), kind, QString::number(d.goods),
                               FormatHundredths(d.value), d.cleared ? QStringLiteral("tak") : QStringLiteral("nie")};
            text += QStringLiteral("%1 %2 %3 %4 %5%6\n")
                        .arg(at, d.registerUnique, kind)
                        .arg(d.goods, 5)
                        .arg(FormatHundredths(d.value), 12)
                        .arg(d.cleared ? QStringLiteral(" cleared") : QString());
        }
        result.insert(QStringLiteral("downloads"), rows);
    }
    // An error raised during any query ends the command in ExitBadInput before any file is
    // written.
    if (!history->Error().isEmpty()) {
        cli.Error(QStringLiteral("Historia sprzedaży: ") + history->Error().trimmed());
        return ExitBadInput;
    }
    // The CSV is written only when --csv was given, and then the text shows only the row count.
    if (!csvPath.isEmpty()) {
        QString body;
        // Each line is a copy, so the rows themselves stay unchanged.
        for (QStringList line : csv) {
            for (QString& cell : line) cell.replace(QLatin1Char(';'), QLatin1Char(','));  // would shift the columns
            // Cells are joined with ';', and every line ends with ';' too.
            body += line.join(QLatin1Char(';')) + QStringLiteral(";\n");
        }
        // UTF-8 is used only with --utf8; otherwise the text is converted to Windows-1250.
        if (auto e = WriteOut(cli, csvPath, parser.isSet(QStringLiteral("utf8")) ? body.toUtf8() : ToCp1250(body),
                              parser.isSet(QStringLiteral("force"))))
            return *e;
        // The count leaves out the header row.
        text = QStringLiteral("%1 rows written to %2\n").arg(csv.size() - 1).arg(csvPath);
        result.insert(QStringLiteral("file"), csvPath);
    }
    // Trimming drops the final line break of the printed rows.
    cli.Result(text.trimmed(), result);
    return ExitDone;
}
