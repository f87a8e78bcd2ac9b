// Start-up as a user sees it, measured from outside: the time from starting the
// process to its main window being mapped on the X server (and to its splash,
// the first window it shows), and the memory the process holds once it is idle,
// for the program and for a minimal Qt 6 window started alike, in pairs (the
// median of each, and their ratio). Run it under
// xvfb-run. `--pairs N` (10), `--minimal-window` is the floor's own process;
// `--minimal-window --text` adds one line of text, shown beside the floor (an
// empty window never loads a font, which any real window does). `--program PATH`
// measures another build of the program (one side of an A/B pair of builds).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>

#include "benchstats.h"

namespace {

constexpr char kMinimalTitle[] = "Okno minimalne";
// The program shows its splash first, then its main window.
constexpr char kSplashCaption[] = "Trwa uruchamianie programu...";
// The limits the program's start is held to, against the minimal window.
constexpr double kTimeLimit = 1.10;
constexpr double kMemoryLimit = 1.15;

// Watches the screen's top-level windows being mapped.
class MapWatch {
public:
    bool Connect() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        return true;
    }
    ~MapWatch() {
        if (connection_) xcb_disconnect(connection_);
    }
    // Waits (until `ms` after `since`) for a window whose title begins with
    // `title` to be mapped (the platform may add the application's name).
    bool WaitForMapped(const QByteArray& title, const QElapsedTimer& since, int ms) {
        while (since.elapsed() < ms) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                std::free(event);
                if (mapped && !title.isEmpty() && Title(window).startsWith(title)) return true;
            }
            pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        return false;
    }

private:
    QByteArray Title(xcb_window_t window) {
        // The title is set before the window is mapped; WM_NAME holds it as UTF-8.
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
        if (!reply) return {};
        const QByteArray title(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return title;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

// Resident memory of a process in MB (its VmRSS).
double ResidentMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

struct Start {
    double ms = -1;
    double mb = -1;
    double firstMs = -1;  // the window shown before it (the program's splash)
};

// One start: the process until its window titled `title` is mapped (after one
// titled `first`, when given), then its memory after it settled, then it is
// stopped.
Start Measure(MapWatch& watch, const QString& program, const QStringList& arguments, const QString& workDir,
              const QByteArray& title, const QByteArray& first = QByteArray()) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer since;
    since.start();
    process.start();
    Start s;
    const bool started = process.waitForStarted(5000);
    if (started && !first.isEmpty() && watch.WaitForMapped(first, since, 10000)) s.firstMs = since.nsecsElapsed() / 1e6;
    if (started && watch.WaitForMapped(title, since, 10000)) {
        s.ms = since.nsecsElapsed() / 1e6;
        // Whatever loads after the first paint has loaded by now.
        QElapsedTimer idle;
        idle.start();
        watch.WaitForMapped(QByteArray(), idle, 500);
        s.mb = ResidentMb(process.processId());
    }
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished(1000);
    return s;
}

void Row(const char* what, const std::vector<double>& v, const char* unit) {
    if (!v.empty()) Report(what, Summarise(v), QStringLiteral("%1, %2 starts").arg(QLatin1String(unit)).arg(v.size()));
}

bool Ratio(const char* what, double program, double floor, double limit) {
    const double r = program / floor;
    const bool kept = r <= limit;
    std::printf("%s\t%.3f\t%.3f\t%.3f\t%s %.2f\n", what, r, r, r, kept ? "limit" : "OVER THE LIMIT", limit);
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) != "--minimal-window") continue;
        // The floor: an empty Qt main window of the program's size.
        QApplication app(argc, argv);
        QMainWindow window;
        window.setWindowTitle(QString::fromUtf8(kMinimalTitle));
        window.resize(912, 640);
        if (QCoreApplication::arguments().contains(QStringLiteral("--text")))
            window.setCentralWidget(new QLabel(QStringLiteral("Tekst"), &window));
        window.show();
        return QApplication::exec();
    }
    QCoreApplication app(argc, argv);
    int pairs = 10;
    const int at = app.arguments().indexOf(QStringLiteral("--pairs"));
    if (at > 0) pairs = qMax(1, app.arguments().value(at + 1).toInt());
    const int programAt = app.arguments().indexOf(QStringLiteral("--program"));
    const QString program = programAt > 0 ? app.arguments().value(programAt + 1) : QStringLiteral(PROGRAM_EXECUTABLE);
    MapWatch watch;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !watch.Connect()) {
        std::fprintf(stderr, "bench_startup: no X display (run it under xvfb-run)\n");
        return 2;
    }
    QTemporaryDir dir;
    // The program starts as for a new user: its own settings, work folder and lock.
    qputenv("TEMP", QFile::encodeName(dir.path()));
    qputenv("TUVO_SETTINGS_DIR", QFile::encodeName(dir.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    qunsetenv("QT_QPA_PLATFORM");
    std::vector<double> programMs, programMb, minimalMs, minimalMb, textMs, textMb;
    // Each start beside the text window's started right after it: the machine's
    // drift from pair to pair cancels out.
    std::vector<double> pairRatios, splashMs, splashRatios;
    for (int i = 0; i < pairs; ++i) {
        const Start p = Measure(watch, program, {}, dir.path(), QByteArray(PROGRAM_CAPTION), QByteArray(kSplashCaption));
        const Start m = Measure(watch, QCoreApplication::applicationFilePath(), {QStringLiteral("--minimal-window")},
                                dir.path(), QByteArray(kMinimalTitle));
        if (p.ms < 0 || m.ms < 0) {
            std::fprintf(stderr, "bench_startup: a window was not mapped within 10 s\n");
            return 1;
        }
        const Start t = Measure(watch, QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--minimal-window"), QStringLiteral("--text")}, dir.path(),
                                QByteArray(kMinimalTitle));
        if (p.firstMs >= 0) splashMs.push_back(p.firstMs);
        if (t.ms >= 0) {
            pairRatios.push_back(p.ms / t.ms);
            if (p.firstMs >= 0) splashRatios.push_back(p.firstMs / t.ms);
            textMs.push_back(t.ms);
            textMb.push_back(t.mb);
        }
        programMs.push_back(p.ms);
        programMb.push_back(p.mb);
        minimalMs.push_back(m.ms);
        minimalMb.push_back(m.mb);
    }
    Row("start-up to the main window mapped, the program", programMs, "ms");
    Row("start-up to the splash mapped (the first window), the program", splashMs, "ms");
    Row("start-up to the main window mapped, a minimal Qt window", minimalMs, "ms");
    Row("start-up to the main window mapped, a minimal Qt window with a line of text", textMs, "ms");
    Row("memory once idle, the program", programMb, "MB resident");
    Row("memory once idle, a minimal Qt window", minimalMb, "MB resident");
    Row("memory once idle, a minimal Qt window with a line of text", textMb, "MB resident");
    Report("start-up, the program / a minimal Qt window with a line of text, pair by pair", Summarise(pairRatios),
           QStringLiteral("x, %1 pairs").arg(pairRatios.size()));
    Report("start-up to the splash, the program / a minimal Qt window with a line of text, pair by pair",
           Summarise(splashRatios), QStringLiteral("x, %1 pairs").arg(splashRatios.size()));
    bool kept = Ratio("start-up, the program / a minimal Qt window (medians)", Summarise(programMs).median, Summarise(minimalMs).median,
                      kTimeLimit);
    kept = Ratio("memory once idle, the program / a minimal Qt window (medians)", Summarise(programMb).median, Summarise(minimalMb).median,
                 kMemoryLimit) && kept;
    // Any window that shows text holds a font; beside the window with a line of
    // text the same limit says what the program's own windows cost (reported,
    // the verdict stays with the empty window).
    if (!textMb.empty())
        Ratio("memory once idle, the program / a minimal Qt window with a line of text (medians)",
              Summarise(programMb).median, Summarise(textMb).median, kMemoryLimit);
    std::fflush(stdout);
    return kept ? 0 : 3;
}
