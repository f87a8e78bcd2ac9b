#pragma once
// What the link benchmarks share: prompts that print messages, answer No and
// cancel dialogs; the program's link on COM1 against the simulator paced like the
// line; and the line's ratio of elapsed to wire time.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <termios.h>
#include <unistd.h>

#include "link/commands.h"
#include "link/frames.h"
#include "link/wire.h"
#include "common/clock.h"
#include "common/prompts.h"
#include "link/registerlink.h"
#include "simulator.h"

class SilentPrompts : public Prompts {
public:
    void Message(const QString& text, const QString&, PromptIcon) override {
        std::printf("  message: %s\n", qPrintable(text));
    }
    PromptAnswer Ask(const QString&, PromptButtons, PromptIcon, const QString&) override { return PromptAnswer::No; }
    QString OpenFileName(const FileDialogSpec&) override { return QString(); }
    QString SaveFileName(const FileDialogSpec&) override { return QString(); }
    bool ChoosePrinter(QPrinter*) override { return false; }
    bool ChooseColour(unsigned&) override { return false; }
};

// The program's link on COM1 at `baud`, against the simulator paced alike, with
// the port drained and the simulator's log cleared.
struct PacedLink {
    SilentPrompts prompts;
    SystemClock clock;
    RegisterLink link{prompts, clock};
    bool open = false;
    explicit PacedLink(RegisterSimulator& sim, int baud = 115200) : PacedLink(1, baud) {
        sim.SetBaud(baud);
        sim.ClearLog();
    }
    // COM `port`, whose register paces itself (one in its own process).
    explicit PacedLink(int port, int baud = 115200) {
        PortSettings s;
        s.port = port;
        s.baud = uint32_t(baud);
        open = link.OpenPort(s, true) == 0;
        LinkWire::FlushPort(link);
    }
};

// The simulator in a process of its own, paced at 115200 on COM`port` of the
// ports folder, as a real register is: nothing it does shares this process's
// scheduling.
class SimProcess {
public:
    // Starts it with the tables of `sim` (written to `dir`/state.json).
    bool Start(RegisterSimulator& sim, const QString& dir, int port) {
        const QString file = WriteState(sim, dir);
        if (file.isEmpty()) return false;
        process_.setProgram(QStringLiteral(SIM_EXECUTABLE));
        process_.setArguments({QStringLiteral("--ports-dir"), dir, QStringLiteral("--port"), QString::number(port),
                               QStringLiteral("--baud"), QStringLiteral("115200"), QStringLiteral("--state"), file});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        return process_.waitForReadyRead(10000) && process_.readLine().startsWith("ready");
    }
    // Gives it the tables of `sim` again (a run that changed them starts over).
    bool Load(RegisterSimulator& sim, const QString& dir) {
        const QString file = WriteState(sim, dir);
        if (file.isEmpty() || process_.state() != QProcess::Running) return false;
        process_.write(QStringLiteral("load %1\n").arg(file).toUtf8());
        return process_.waitForReadyRead(10000) && process_.readLine().startsWith("ok");
    }
    ~SimProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.write("quit\n");
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(1000);
    }

private:
    static QString WriteState(RegisterSimulator& sim, const QString& dir) {
        QJsonObject state;
        sim.WithState([&](SimState& s) { state = s.ToJson(); });
        const QString file = dir + QStringLiteral("/state.json");
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(state).toJson()) < 0) return QString();
        return file;
    }
    QProcess process_;
};

// A register that stops answering would leave a blocking read() waiting for
// ever and the benchmark hung. A one-shot timer signals this thread alone once
// the run has taken longer than any table takes (2000 frames at 9600 baud take
// 3.5 minutes); its handler does nothing, but the signal, caught without
// SA_RESTART, ends the read with EINTR, so the floor comes out "not measured".
// Nothing is added to the reads themselves.
class ReadDeadline {
public:
    explicit ReadDeadline(int seconds = 300) {
        struct sigaction quiet {};
        quiet.sa_handler = [](int) {};
        sigemptyset(&quiet.sa_mask);
        armed_ = ::sigaction(Signal(), &quiet, &before_) == 0;
        sigevent to{};
        to.sigev_notify = SIGEV_THREAD_ID;
        to.sigev_signo = Signal();
        to._sigev_un._tid = ::gettid();
        armed_ = armed_ && ::timer_create(CLOCK_MONOTONIC, &to, &timer_) == 0;
        itimerspec at{};
        at.it_value.tv_sec = seconds;
        if (armed_) ::timer_settime(timer_, 0, &at, nullptr);
    }
    ~ReadDeadline() {
        if (armed_) ::timer_delete(timer_);
        ::sigaction(Signal(), &before_, nullptr);
    }
    ReadDeadline(const ReadDeadline&) = delete;
    ReadDeadline& operator=(const ReadDeadline&) = delete;

private:
    static int Signal() { return SIGRTMIN; }
    struct sigaction before_ {};
    timer_t timer_{};
    bool armed_ = false;
};

// The port opened raw for a minimal client, whose blocking reads return once
// `vmin` bytes have come; -1 when it cannot be opened.
inline int OpenRawPort(const QString& device, int vmin) {
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) return -1;
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    t.c_cc[VMIN] = cc_t(vmin);
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCIOFLUSH);
    return fd;
}

// A table read by a minimal client: the request, then each frame read whole by
// blocking reads and answered at once, nothing else. Its elapsed milliseconds
// are the floor a read through the program is set against: the register's own
// pace and the line's; 0 when it did not come to the table's last frame.
inline double RegisterAloneMs(const QString& device, const Frame& request, int length) {
    const int fd = OpenRawPort(device, length);
    if (fd < 0) return 0;
    QElapsedTimer timer;
    timer.start();
    const QByteArray asked = request.Bytes(1);
    const QByteArray next = ControlFrame(ControlNext).Bytes(1);
    const QByteArray done = ControlFrame(ControlComplete).Bytes(1);
    const ReadDeadline deadline;
    (void)!::write(fd, asked.constData(), size_t(asked.size()));
    QByteArray frame(length, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(frame.data());
    bool whole = false;
    for (;;) {
        int got = 0;
        while (got < length) {
            const ssize_t r = ::read(fd, bytes + got, size_t(length - got));
            if (r <= 0) break;
            got += int(r);
        }
        if (got < length) break;
        const bool last = FrameNumber(bytes) & LastFrameFlag;
        const QByteArray& answer = last ? done : next;
        (void)!::write(fd, answer.constData(), size_t(answer.size()));
        whole = last;
        if (last) break;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    ::close(fd);
    // A table cut short is no floor: it would make any read look slow.
    return whole ? ms : 0;
}

// The same exchange as a logged run of the program, replayed by a minimal
// client: every frame the PC sent written at once, every answer read whole,
// nothing else. Its elapsed milliseconds are the floor a write through the
// program is set against; 0 when the register answered otherwise than in the log
// (a shorter answer, or none within two seconds).
inline double ConversationAloneMs(const QString& device, const QList<LoggedFrame>& log) {
    const int fd = OpenRawPort(device, 1);
    if (fd < 0) return 0;
    termios t{};
    ::tcgetattr(fd, &t);  // VMIN changes with each answer
    QElapsedTimer timer;
    timer.start();
    bool answered = true;
    for (const LoggedFrame& frame : log) {
        if (frame.fromPc) {
            (void)!::write(fd, frame.bytes.constData(), size_t(frame.bytes.size()));
            continue;
        }
        QByteArray answer(frame.bytes.size(), '\0');
        int got = 0;
        while (answered && got < answer.size()) {
            // The rest of the answer at once when it is all there (the poll
            // asks for VMIN bytes; set only when it changes, so the floor pays
            // no call it need not); a VMIN wait alone could hang on an answer
            // that never comes.
            const cc_t rest = cc_t(std::min<qsizetype>(answer.size() - got, 255));
            if (t.c_cc[VMIN] != rest) {
                t.c_cc[VMIN] = rest;
                ::tcsetattr(fd, TCSANOW, &t);
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) != 1) answered = false;
            const ssize_t r = answered ? ::read(fd, answer.data() + got, size_t(answer.size() - got)) : 0;
            if (r <= 0) answered = false;
            got += int(std::max<ssize_t>(r, 0));
        }
        if (!answered) break;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    ::close(fd);
    return answered ? ms : 0;
}

// The most a read through the program may take over the floor.
constexpr double kReadOverFloor = 1.01;
// The most a write (each frame sent once its acknowledgement came) may take.
constexpr double kWriteOverFloor = 1.02;

// Every byte that crossed the line since the simulator's log was cleared.
inline qint64 LoggedBytes(const RegisterSimulator& sim) {
    qint64 n = 0;
    for (const LoggedFrame& f : sim.Log()) n += f.bytes.size();
    return n;
}

// The time `bytes` need on the line, 10 bits each.
constexpr double WireMs(double bytes, int baud = 115200) { return bytes * 10.0 / baud * 1000.0; }

// The mean of floors taken around a run; 0 (not measured) when any of them was.
inline double MeanFloor(std::initializer_list<double> floors) {
    double sum = 0;
    for (const double f : floors) {
        if (f <= 0) return 0;
        sum += f;
    }
    return sum / double(floors.size());
}

// Prints elapsed / floor; false (and the row says so) above `limit`. No
// limit (0): the figure is only shown. A run or floor that failed (0 ms) is
// never a ratio: the row names it and it fails.
inline bool PrintOverFloor(const QString& what, double elapsed, double floor, double limit) {
    if (elapsed <= 0 || floor <= 0) {
        std::printf("%s\tNOT MEASURED: %s failed\n", qPrintable(what),
                    elapsed <= 0 && floor <= 0 ? "the run and its floor" : elapsed <= 0 ? "the run" : "its floor");
        std::fflush(stdout);
        return false;
    }
    const double r = elapsed / floor;
    const bool kept = limit <= 0 || r <= limit;
    const QString held = limit <= 0 ? QStringLiteral("not held to a limit")
                                    : QStringLiteral("%1 %2").arg(kept ? QStringLiteral("limit") : QStringLiteral("OVER THE LIMIT"))
                                          .arg(limit, 0, 'f', 2);
    std::printf("%s\t%.3f\t%.3f\t%.3f\t%s, %.0f ms, floor %.0f ms\n", qPrintable(what), r, r, r, qPrintable(held),
                elapsed, floor);
    std::fflush(stdout);
    return kept;
}

inline void PrintRatio(const QString& what, double elapsed, double wire, const QString& note) {
    const double r = elapsed / wire;
    std::printf("%s\t%.3f\t%.3f\t%.3f\t%s, %.0f ms, wire %.0f ms\n", qPrintable(what), r, r, r, qPrintable(note),
                elapsed, wire);
    std::fflush(stdout);
}

// The program's own CPU time (this thread) over a run, per frame exchanged.
class CpuMeter {
public:
    CpuMeter() : start_(Now()) {}
    double PerFrame(int frames) const { return (Now() - start_) / std::max(frames, 1); }

private:
    static double Now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    double start_;
};

inline void PrintCpu(const QString& what, double msPerFrame) {
    std::printf("%s, program CPU per frame\t%.4f\t%.4f\t%.4f\tms\n", qPrintable(what), msPerFrame, msPerFrame,
                msPerFrame);
    std::fflush(stdout);
}

// The simulator linked as COM1 in `dir`, which the program's ports and TEMP
// then point to.
inline bool AttachAsCom1(RegisterSimulator& sim, const QString& dir) {
    qputenv("TUVO_PORTS_DIR", QFile::encodeName(dir));
    qputenv("TEMP", QFile::encodeName(dir));  // the work image of a run
    QString error;
    if (sim.Attach(dir + QStringLiteral("/COM1"), &error)) return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}
