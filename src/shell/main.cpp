// zelk-tuvo: the program's entry.
#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <malloc.h>
#include <system_error>
#include <thread>

#include "common/Qtprompts.h"
#include "common/clock.h"
#include "shell/Artwork.h"
#include "shell/Program.h"

namespace {
const char kUsage[] =
    "Usage: zelk-tuvo [--version] [--help] [--close-after MS] [Qt options such as -platform offscreen]\n"
    "The Zelk Tuvo register's database program. It works in the folder it is started in;\n"
    "started in the home folder (as from a desktop menu) without ustaw.cfg there, it works\n"
    "in $TUVO_WORK_DIR, else ~/ZelkTuvo. See zelk-tuvo(1).\n"
    "  --close-after MS  close the main window MS milliseconds after it opened (a start test)\n";

// The folder the program keeps its settings and working image in.
void ChooseWorkFolder() {
    if (QFileInfo::exists(QStringLiteral("ustaw.cfg")) || QDir::currentPath() != QDir::homePath()) return;
    QString work = qEnvironmentVariable("TUVO_WORK_DIR");
    if (work.isEmpty()) work = QDir::homePath() + QStringLiteral("/ZelkTuvo");
    if (QDir().mkpath(work)) QDir::setCurrent(work);
}

// The first text a window shows waits for fontconfig to read its configuration
// and font caches (several milliseconds). Qt's GUI library has already loaded
// fontconfig, so that reading is started on the second core while Qt connects
// to the display, and joined before the first window asks for a font (fontconfig
// itself may be called from any thread). Without it the start is only slower.
std::thread LoadFontConfiguration() {
    using Init = int (*)();
    auto init = reinterpret_cast<Init>(::dlsym(RTLD_DEFAULT, "FcInit"));
    if (!init) return {};
    try {
        return std::thread(init);
    } catch (const std::system_error&) {
        return {};
    }
}

// The first widget with text wakes the screen-reader bridge, which connects to
// the session bus and waits for it: milliseconds, several more where no bus
// runs and D-Bus tries to start one. The connection is made on the second core
// while the splash's logo is drawn; the bridge then finds it made.
std::jthread ConnectSessionBus() {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) return {};
    try {
        return std::jthread([] { QDBusConnection::sessionBus(); });
    } catch (const std::system_error&) {
        return {};
    }
}
}  // namespace

int main(int argc, char** argv) {
    ReadTimeZoneOnce();
    int closeAfter = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("zelk-tuvo 1.50\n");
            return 0;
        }
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--close-after") && i + 1 < argc) closeAfter = std::atoi(argv[i + 1]);
    }
    std::thread fonts = LoadFontConfiguration();
    QApplication app(argc, argv);
    if (fonts.joinable()) {
        fonts.join();
        // What fontconfig freed after parsing stays in its thread's own heap,
        // which no other allocation of the start uses: about 50 KB given back.
        malloc_trim(0);
    }
    std::jthread bus = ConnectSessionBus();
    QApplication::setStyle(NewProgramStyle());
    ChooseWorkFolder();
    QtPrompts prompts;
    SystemClock clock;
    try {
        Program program(prompts, clock);
        if (!program.Start()) return 0;
        if (closeAfter >= 0) QTimer::singleShot(closeAfter, &app, [] { QApplication::closeAllWindows(); });
        return program.Exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Zelk Tuvo"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Zelk Tuvo"), QStringLiteral("Nieznany błąd programu."));
    }
    return 0;
}
