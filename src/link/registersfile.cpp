/*
 * Reads, checks and writes the registers file and turns its Port= values into something the link
 * can open. ParseRegistersFile walks the text line by line, gathering each [Name] section into a
 * NamedRegister and handing it to the finish step when the next header or the end arrives. A
 * section with any fault is dropped, while every fault is still reported. ReadRegistersFile feeds
 * the parser at most one megabyte, and RegistersFileText writes a list back in the same form. The
 * port helpers treat a value that parses as an integer as a COM number; anything else counts as a
 * device or a network address.
 */
#include "link/registersfile.h"

#include <QFile>

#include "link/netport.h"
#include "link/portpath.h"

// Names match without regard to case and the first match wins; the pointer points into registers
// and lasts only while that list is unchanged.
const NamedRegister* RegistersFile::Find(const QString& name) const {
    for (const NamedRegister& r : registers)
        if (r.name.compare(name, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

QString RegistersFilePath(const QString& folder) { return folder + QStringLiteral("/kasy.ini"); }

// A value that parses as an integer is judged by its range alone: "3" passes, while "0" and "100"
// fail even though they are numbers.
bool RegisterPortUsable(const QString& port) {
    bool number = false;
    const int n = port.toInt(&number);
    if (number) return n >= 1 && n <= 99;
    if (LooksLikeNetAddress(port)) return ParseNetAddress(port).kind != NetAddress::None;
    return port.startsWith(QLatin1Char('/'));
}

// A number comes back with no range check. Every other value is bound to the same
// kNamedRegisterPort, so each call rebinds that one number to its own text.
int UseRegisterPort(const QString& port) {
    bool number = false;
    const int n = port.toInt(&number);
    if (number) return n;
    SetComPortDevice(kNamedRegisterPort, port);
    return kNamedRegisterPort;
}

QString RegisterPortLabel(const QString& port) {
    bool number = false;
    const int n = port.toInt(&number);
    return number ? ComPortName(n) : port;
}

RegistersFile ParseRegistersFile(const QByteArray& text, const QString& fileName) {
    RegistersFile out;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    NamedRegister current;
    int startLine = 0;
    bool faulty = false;
    bool portSeen = false;  // a wrong Port= is told once, as wrong, not also as missing
    const auto problem = [&](int line, const QString& what) {
        out.problems << fileName + QStringLiteral(", line ") + QString::number(line) + QStringLiteral(": ") + what;
    };
    // A section ends at the next header and at the end of the file; startLine 0 means no section
    // has begun yet. A duplicate is judged only against registers already kept, so if the first
    // [Sklep] was faulty, a second [Sklep] is still kept.
    const auto finish = [&] {
        if (startLine == 0) return;
        if (!portSeen) {
            problem(startLine, QStringLiteral("[") + current.name + QStringLiteral("] has no Port="));
            faulty = true;
        }
        if (out.Find(current.name)) {
            problem(startLine, QStringLiteral("[") + current.name + QStringLiteral("] is named twice"));
            faulty = true;
        }
        if (!faulty) out.registers << current;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            finish();
            current = NamedRegister{};
            startLine = lineNo;
            faulty = false;
            portSeen = false;
            // "[]", "[ ]" and a header with no closing "]" are faults; the name is still taken
            // from the text so later messages can name it.
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3 || line.mid(1, line.size() - 2).trimmed().isEmpty()) {
                problem(lineNo, QStringLiteral("a register's name is written [Name]"));
                faulty = true;
            }
            current.name = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // "=x" has eq 0 and is refused, because a key needs at least one character.
        if (startLine == 0 || eq < 1) {
            problem(lineNo, startLine == 0 ? QStringLiteral("a setting before the first [Name]")
                                           : QStringLiteral("not a Key=Value line"));
            // A line before any header is reported but makes no section faulty.
            faulty = faulty || startLine != 0;
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool ok = false;
        if (key.compare(QLatin1String("Port"), Qt::CaseInsensitive) == 0) {
            ok = RegisterPortUsable(value);
            portSeen = true;
            if (ok) current.port = value;
            else problem(lineNo, QStringLiteral("Port= is a COM number 1-99, a device path, tcp://HOST:PORT or rfc2217://HOST:PORT"));
        } else if (key.compare(QLatin1String("Adres"), Qt::CaseInsensitive) == 0) {
            const int a = value.toInt(&ok);
            ok = ok && a >= 1 && a <= 9;
            if (ok) current.address = a;
            else problem(lineNo, QStringLiteral("Adres= is 1-9"));
        } else if (key.compare(QLatin1String("Predkosc"), Qt::CaseInsensitive) == 0) {
            const qlonglong b = value.toLongLong(&ok);
            ok = ok && b >= 50 && b <= 4000000;
            if (ok) current.baud = uint32_t(b);
            else problem(lineNo, QStringLiteral("Predkosc= is a line speed such as 9600 or 115200"));
        } else {
            problem(lineNo, QStringLiteral("no setting '") + key + QStringLiteral("' (Port, Adres, Predkosc)"));
        }
        // An unknown key leaves ok false, so a misspelt key also drops its register.
        faulty = faulty || !ok;
    }
    finish();
    return out;
}

RegistersFile ReadRegistersFile(const QString& path) {
    QFile f(path);
    // A missing file is an empty list with no problems, while an unreadable one adds a problem.
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) {
        RegistersFile out;
        out.problems << path + QStringLiteral(": cannot be read (") + f.errorString() + QLatin1Char(')');
        return out;
    }
    // A registers file is a few lines; anything past a megabyte is not one.
    return ParseRegistersFile(f.read(1 << 20), path);
}

QByteArray RegistersFileText(const QList<NamedRegister>& registers) {
    QString text;
    for (const NamedRegister& r : registers) {
        // Sections are separated by a blank line; Predkosc= is written only when it is nonzero,
        // meaning the saved settings.
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QLatin1Char('[') + r.name + QStringLiteral("]\nPort=") + r.port + QStringLiteral("\nAdres=") +
                QString::number(r.address) + QLatin1Char('\n');
        if (r.baud) text += QStringLiteral("Predkosc=") + QString::number(r.baud) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QString RegisterFileName(const QString& name) {
    QString out = name;
    // "a/b" becomes "a_b", and "." or ".." becomes "_" so the name can never refer to a folder.
    for (QChar& c : out)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) c = QLatin1Char('_');
    if (out == QLatin1String(".") || out == QLatin1String("..")) out = QStringLiteral("_");
    return out;
}
