#pragma once
// kasy.ini: a shop's registers by the names the shop gives them, each with its
// port (a COM number, a device, or a network address), address and speed:
//
//     [Sklep Rynek]
//     Port=tcp://kasa-rynek.sklep.lan:4001
//     Adres=1
//     Predkosc=115200
//
// Names may hold blanks and Polish letters; lines starting with ; or # are
// comments. Adres defaults to 1, Predkosc to the saved transmission settings.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct NamedRegister {
    QString name;
    QString port;       // as written: "3", "/dev/ttyUSB0", "tcp://host:4001"
    int address = 1;    // 1-9
    uint32_t baud = 0;  // 0: the saved transmission settings
};

struct RegistersFile {
    QList<NamedRegister> registers;
    // What is wrong with the file, one line each ("kasy.ini, line 4: ...");
    // a register with a fault is left out.
    QStringList problems;
    const NamedRegister* Find(const QString& name) const;
};

// kasy.ini in the given folder.
QString RegistersFilePath(const QString& folder);
// The file's text as read; a missing file is an empty list without problems.
RegistersFile ParseRegistersFile(const QByteArray& text, const QString& fileName = QStringLiteral("kasy.ini"));
RegistersFile ReadRegistersFile(const QString& path);
QByteArray RegistersFileText(const QList<NamedRegister>& registers);
// The COM number a register named by a device or a network address takes
// while the program talks to it: one the built-in table leaves empty.
constexpr int kNamedRegisterPort = 99;
// The COM number that reaches the port: its own, or kNamedRegisterPort made to
// stand for the device or address.
int UseRegisterPort(const QString& port);

// A port as the file may give it: a COM number 1-99, a device path, or a
// well-formed network address.
bool RegisterPortUsable(const QString& port);
// The port as lists and the transfer log name it: "COM 3", or the text given.
QString RegisterPortLabel(const QString& port);
// A name made safe as a file name: "/" and control characters become "_".
QString RegisterFileName(const QString& name);
