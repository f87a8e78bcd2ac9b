#include "link/transferlog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/text.h"

bool LogEntry::Failed() const {
    return result != QStringLiteral("przyjęty") && result != QStringLiteral("przyjęty (koniec)") &&
           result != QStringLiteral("wysłano") && !result.startsWith(QStringLiteral("odczytano"));
}

TransferLog::TransferLog(const QString& directory) : directory_(directory) {}

void TransferLog::BeginRun(const QString& name) {
    if (depth_++ > 0) return;
    run_ = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++runs_);
    runName_ = name;
}

void TransferLog::EndRun() {
    if (depth_ == 0) return;
    if (--depth_ > 0) return;
    Flush();
    run_.clear();
    runName_.clear();
}

void TransferLog::Add(LogEntry entry) {
    entry.run = run_;
    entry.runName = runName_.isEmpty() ? context_ : runName_;
    waiting_ << std::move(entry);
    if (depth_ == 0) Flush();
}

QString TransferLog::DayFile(const QString& directory, const QDate& day) {
    return directory + QLatin1Char('/') + day.toString(Qt::ISODate) + QStringLiteral(".jsonl");
}

bool TransferLog::Flush() {
    if (waiting_.isEmpty()) return true;
    const QList<LogEntry> entries = std::exchange(waiting_, {});
    if (!QDir().mkpath(directory_)) {
        error_ = QStringLiteral("nie można utworzyć folderu ") + directory_;
        return false;
    }
    // What was sent to the register (cashiers' passwords among it) is its owner's only.
    QFile::setPermissions(directory_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A run over midnight goes to the files of the days its entries belong to.
    QFile file;
    QString name;
    QDate open;
    for (const LogEntry& e : entries) {
        const QDate day = e.time.date();
        if (day != open) {
            file.close();
            // Appended to, never through a link planted at its name.
            name = DayFile(directory_, day);
            const int fd = ::open(QFile::encodeName(name).constData(),
                                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 || !file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
                error_ = name + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
                if (fd >= 0) ::close(fd);
                return false;
            }
            open = day;
        }
        if (file.write(EntryLine(e)) < 0) {
            error_ = name + QStringLiteral(": ") + file.errorString();
            return false;
        }
    }
    if (!pruned_.isValid() || pruned_ != open) {
        Prune(open);
        pruned_ = open;
    }
    return true;
}

QByteArray TransferLog::EntryLine(const LogEntry& e) {
    const QJsonObject o{{QStringLiteral("time"), e.time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))},
                        {QStringLiteral("port"), e.port},
                        {QStringLiteral("address"), e.address},
                        {QStringLiteral("command"), CommandText(e.command)},
                        {QStringLiteral("record"), e.record},
                        {QStringLiteral("result"), e.result},
                        {QStringLiteral("errorCode"), e.errorCode},
                        {QStringLiteral("error"), e.error},
                        {QStringLiteral("run"), e.run},
                        {QStringLiteral("runName"), e.runName},
                        {QStringLiteral("read"), e.read}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

void TransferLog::Prune(const QDate& today) {
    const QDir dir(directory_);
    for (const QString& name : dir.entryList({QStringLiteral("????-??-??.jsonl")}, QDir::Files)) {
        const QDate day = QDate::fromString(name.left(10), Qt::ISODate);
        if (day.isValid() && day.daysTo(today) > kKeepDays) QFile::remove(dir.filePath(name));
    }
}

QString TransferLog::CommandText(int command) {
    if (command > 0x20 && command < 0x7F) return QString(QChar::fromLatin1(char(command)));
    return QStringLiteral("0x") + QString::number(command, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

QString TransferLog::CommandName(int command, bool read) {
    struct Name {
        int command;
        const char* write;
        const char* read;  // nullptr: the same words either way
    };
    static const Name names[] = {
        {'T', "Zapis towaru", "Odczyt towarów"},
        {'R', "Zapis rabatu/narzutu", "Odczyt rabatów i narzutów"},
        {'K', "Zapis kasjera", "Odczyt kasjerów"},
        {'F', "Zapis formy płatności", "Odczyt form płatności"},
        {'W', "Zapis waluty", "Odczyt walut"},
        {'Z', "Zapis opakowania", "Odczyt opakowań"},
        {'G', "Zapis grupy towarowej", "Odczyt grup towarowych"},
        {'P', "Zapis stawek PTU", "Odczyt stawek PTU"},
        {'N', "Zapis nagłówka paragonu", "Odczyt nagłówka paragonu"},
        {'D', "Zapis stopki paragonu", nullptr},
        {'L', "Zapis tablicy kwot HALO", nullptr},
        {'S', "Zapis klawisza szybkiego", "Odczyt klawiszy szybkich"},
        {'0', "Usunięcie towaru", nullptr},
        {'1', "Usunięcie rabatu/narzutu", nullptr},
        {'2', "Usunięcie kasjera", nullptr},
        {'3', "Usunięcie formy płatności", nullptr},
        {'4', "Usunięcie waluty", nullptr},
        {'5', "Usunięcie opakowania", nullptr},
        {'6', "Usunięcie grupy towarowej", nullptr},
        {'o', "Raport okresowy", nullptr},
        {'s', "Raport sprzedaży", nullptr},
        {'p', "Raport bazy PTU", nullptr},
        {'b', "Raport bazy PLU", nullptr},
        {'k', "Raport kasjera", nullptr},
        {'z', "Raport zmianowy", nullptr},
        {'r', "Raport rabatów", nullptr},
        {'a', "Raport opakowań", nullptr},
        {'f', "Raport form płatności", nullptr},
        {'g', "Raport grup towarowych", nullptr},
        {'n', "Raport towarów nieaktywnych", nullptr},
        {'w', "Raport tekstów stałych", nullptr},
        {'v', "Raport stawek PTU", nullptr},
        {'t', "Raport stanu kasy", nullptr},
        {'h', "Raport klawiszy szybkich", nullptr},
        {0x05, "Raport obrotów grup", nullptr},
        {'C', "Ustawienie zegara", nullptr},
        {'E', "Zmiana waluty ewidencyjnej", nullptr},
        {'H', "Zmiana hasła kierownika", nullptr},
        {'q', "Zapis jednostek towarowych", nullptr},
        {'J', "Odczyt jednostek towarowych", nullptr},
        {'X', "Zapis klawiszy szybkiej sprzedaży", "Odczyt sprzedaży"},
        {'Y', "Odczyt sprzedaży (z zerową)", nullptr},
        {'I', "Zapis NIP", "Odczyt danych informacyjnych"},
        {'O', "Zapis klawisza funkcyjnego", nullptr},
        {0x03, "Zapis ustawień dodatkowych", "Odczyt ustawień dodatkowych"},
        {0x06, "Odczyt obrotów grup", nullptr},
        {0x01, "Kopia elektroniczna", "Odczyt kopii elektronicznej"},
        {0xCB, "Kasowanie sprzedaży", nullptr},
        {'Q', "Zapytanie o kasę", nullptr},
        {':', "Zrzut pamięci podręcznej", nullptr},
    };
    for (const Name& n : names)
        if (n.command == command) return QString::fromUtf8(read && n.read ? n.read : n.write);
    return CommandText(command);
}

QList<LogEntry> TransferLog::ReadDay(const QString& directory, const QDate& day) {
    QFile file(DayFile(directory, day));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return ParseDay(file.readAll());
}

QList<LogEntry> TransferLog::ParseDay(const QByteArray& text) {
    QList<LogEntry> out;
    for (const QByteArray& line : text.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.isEmpty()) continue;  // a line cut short by a crash is skipped
        LogEntry e;
        e.time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        e.port = o.value(QStringLiteral("port")).toString();
        e.address = o.value(QStringLiteral("address")).toInt();
        const QString command = o.value(QStringLiteral("command")).toString();
        e.command = command.startsWith(QLatin1String("0x")) ? command.mid(2).toInt(nullptr, 16)
                                                            : (command.isEmpty() ? 0 : command.at(0).unicode());
        e.record = o.value(QStringLiteral("record")).toInt(-1);
        e.result = o.value(QStringLiteral("result")).toString();
        e.errorCode = o.value(QStringLiteral("errorCode")).toInt();
        e.error = o.value(QStringLiteral("error")).toString();
        e.run = o.value(QStringLiteral("run")).toString();
        e.runName = o.value(QStringLiteral("runName")).toString();
        // Entries written before reads were marked: a read said what it read.
        e.read = o.value(QStringLiteral("read")).toBool(e.result.startsWith(QLatin1String("odczytano")));
        out << e;
    }
    return out;
}

QByteArray TransferLog::Csv(const QList<LogEntry>& entries) {
    // A separator or a line break inside a field would shift the columns or the lines.
    auto field = [](QString text) {
        return text.replace(QLatin1Char(';'), QLatin1Char(',')).replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
    };
    QByteArray out = ToCp1250(QStringLiteral("Czas;Port;Adres;Polecenie;Rekord;Wynik;Kod błędu;Błąd;Przebieg;")) + '\n';
    for (const LogEntry& e : entries)
        out += ToCp1250(QStringList{e.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), field(e.port),
                                    QString::number(e.address), field(CommandText(e.command)),
                                    e.record >= 0 ? QString::number(e.record) : QString(), field(e.result),
                                    e.errorCode ? QString::number(e.errorCode) : QString(), field(e.error),
                                    field(e.runName)}
                            .join(QLatin1Char(';'))) +
               ";\n";
    return out;
}
