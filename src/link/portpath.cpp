/*
 * Maps "COM n" port numbers to device paths. A process-wide override table wins first, then COMn
 * symbolic links in a ports folder, then a built-in table of serial device names. A link may point
 * at a network address; PortTarget returns that text instead of following it. PortDeviceText
 * resolves a port to its real device and adds the name of a matching USB adapter from the by-id
 * folder. AssignComPort writes the links that ComPortPath reads.
 */
#include "link/portpath.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QFile>
#include <cstdio>
#include <unistd.h>

#include "link/netport.h"

QString UserPortsDirectory() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/zelk-tuvo/ports");
}

namespace {
// The folder whose COMn links are in effect: $TUVO_PORTS_DIR, else the user's.
QString PortsDirectoryInEffect() {
    return qEnvironmentVariableIsSet("TUVO_PORTS_DIR") ? qEnvironmentVariable("TUVO_PORTS_DIR") : UserPortsDirectory();
}

// A function-local static, built on first use and shared by every caller in the process.
QHash<int, QString>& DeviceOverrides() {
    static QHash<int, QString> devices;
    return devices;
}
}  // namespace

void SetComPortDevice(int port, const QString& device) {
    if (device.isEmpty()) DeviceOverrides().remove(port);
    else DeviceOverrides().insert(port, device);
}

// Example without overrides or links: COM6 gives /dev/ttyUSB1 (6 - 5), COM21 gives /dev/ttyACM0,
// and COM37 to COM99 give no device. With TUVO_PORTS_DIR set, the folder's path is returned even
// when no link is there.
QString ComPortPath(int port) {
    if (port < 1 || port > 99) return QString();
    if (const auto it = DeviceOverrides().constFind(port); it != DeviceOverrides().constEnd()) return *it;
    const QString name = QStringLiteral("COM%1").arg(port);
    const QString mappedPath = PortsDirectoryInEffect() + QLatin1Char('/') + name;
    if (qEnvironmentVariableIsSet("TUVO_PORTS_DIR")) return mappedPath;  // a private folder maps every port
    const QFileInfo mapped(mappedPath);
    // isSymLink is checked too because exists() follows the link, and it is false for a link whose
    // target is no file, such as a network address.
    if (mapped.exists() || mapped.isSymLink()) return mapped.filePath();
    if (port <= 4) return QStringLiteral("/dev/ttyS%1").arg(port - 1);
    if (port <= 20) return QStringLiteral("/dev/ttyUSB%1").arg(port - 5);
    if (port <= 36) return QStringLiteral("/dev/ttyACM%1").arg(port - 21);
    return QString();
}

QString PortTarget(const QString& path) {
    if (LooksLikeNetAddress(path)) return path;
    char target[512];
    // Reads one level of link only. A path that is no link (n <= 0) is returned unchanged.
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
    if (n <= 0) return path;
    const QString text = QFile::decodeName(QByteArray(target, int(n)));
    return LooksLikeNetAddress(text) ? text : path;
}

QString ComPortName(int port) { return QStringLiteral("COM ") + QString::number(port); }

QList<SerialById> SerialByIdDevices() {
    QString dir = qEnvironmentVariable("TUVO_SERIAL_BY_ID_DIR");
    if (dir.isEmpty()) dir = QStringLiteral("/dev/serial/by-id");
    QList<SerialById> out;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // canonicalFilePath follows the by-id link to the device it names now; it is empty when that
    // device is gone.
    for (const QFileInfo& e : entries) out << SerialById{e.fileName(), e.filePath(), e.canonicalFilePath()};
    return out;
}

QString PortDeviceText(int port) { return PortDeviceText(port, SerialByIdDevices()); }

QString PortDeviceText(int port, const QList<SerialById>& adapters) {
    const QString path = PortTarget(ComPortPath(port));
    if (LooksLikeNetAddress(path)) return path;
    // Canonical paths are compared, so a device reached through a COM link matches the by-id entry
    // that resolves to the same device.
    const QString device = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    if (device.isEmpty()) return QStringLiteral("brak urządzenia");
    for (const SerialById& s : adapters)
        if (s.device == device) return device + QStringLiteral(" (") + s.name + QLatin1Char(')');
    return device;
}

bool AssignComPort(int port, const QString& device, QString* error) {
    const QString dir = PortsDirectoryInEffect();
    const QString link = dir + QStringLiteral("/COM%1").arg(port);
    // error is written on every failure path, so the caller must pass a non-null pointer.
    if (port < 1 || port > 99 || device.isEmpty()) {
        *error = QStringLiteral("Nie wybrano portu lub urządzenia.");
        return false;
    }
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("Nie można utworzyć folderu ") + dir + QLatin1Char('.');
        return false;
    }
    // The new link is made beside the old one and renamed over it, so COM n is
    // never left without a device half-way.
    const QString fresh = link + QStringLiteral(".new");
    // A .new left by an earlier failed attempt is removed first, because symlink fails when its
    // name already exists.
    QFile::remove(fresh);
    // The link holds the text as given: a network address is no path to resolve.
    if (::symlink(QFile::encodeName(device).constData(), QFile::encodeName(fresh).constData()) != 0 || std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) != 0) {
        QFile::remove(fresh);
        *error = QStringLiteral("Nie można utworzyć dowiązania ") + link + QLatin1Char('.');
        return false;
    }
    return true;
}
