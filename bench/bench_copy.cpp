// The whole-register transfers against the simulated register paced like the
// line: the cache memory dump (8192 packets) at 115200 baud and at 921600, and
// the full register-to-PC copy of a filled register at 115200. Each prints its
// elapsed time as a ratio to the time its bytes need on the wire (every byte
// the simulator logged, both ways); the copy also runs against the simulator in
// a process of its own. Then what was read is sent back whole (the PC-to-register
// copy), against the simulator in its own process beside the same exchange by a
// minimal client: over 1.02x that fails the run (exit 3). `bench_copy --quick`
// leaves out the dump at 115200, which takes over three minutes of wire time alone.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <thread>

#include "benchlink.h"
#include "common/clock.h"
#include "copy/cachedump.h"
#include "copy/registercopy.h"
#include "image/imagestore.h"
#include "image/registertables.h"
#include "image/workimage.h"
#include "link/registerlink.h"
#include "simulator.h"

namespace {

void CacheDump(RegisterSimulator& sim, int baud, const QString& dir) {
    PacedLink paced(sim, baud);
    if (!paced.open) return;
    QElapsedTimer t;
    t.start();
    const CpuMeter cpu;
    const CacheDumpOutcome out = DumpCacheMemory(paced.link, dir + QStringLiteral("/Kopia_cache.bin"),
                                                 QDateTime::currentDateTime());
    // The 100 ms pause after the request is the register's time, not the line's.
    PrintRatio(QStringLiteral("cache memory dump, paced at %1, elapsed / wire time").arg(baud),
               t.nsecsElapsed() / 1e6 - 100, WireMs(LoggedBytes(sim), baud),
               QStringLiteral("%1 packets%2").arg(out.packets).arg(out.complete ? QString() : QStringLiteral(", INCOMPLETE")));
    PrintCpu(QStringLiteral("cache memory dump, paced at %1").arg(baud), cpu.PerFrame(out.packets));
}

// The whole copy from COM`port`: its elapsed ms; `bytes` is set to what
// crossed the line when the register is this process's own `sim`, else it is
// taken as given. The image is left holding the register's programming.
double RegisterToPc(int port, RegisterSimulator* sim, double& bytes, const QString& where, WorkImage& image) {
    if (sim) sim->SetBaud(115200);
    PacedLink paced(port, 115200);
    if (!paced.open) return 0;
    if (sim) sim->ClearLog();
    if (CreateDatabaseImage(image, 1, QStringLiteral("PLN")) != 0) return 0;
    QElapsedTimer t;
    t.start();
    const CpuMeter cpu;
    const FromRegisterOutcome out =
        CopyRegisterToImage(paced.link, image, FromRegisterList());
    const double elapsed = t.nsecsElapsed() / 1e6;
    if (sim) bytes = double(LoggedBytes(*sim));
    int records = 0;
    for (const TableRead& r : out.tables) records += r.records;
    PrintRatio(QStringLiteral("full register-to-PC copy, paced at 115200, %1, elapsed / wire time").arg(where), elapsed,
               WireMs(bytes),
               QStringLiteral("%1 tables, %2 records%3").arg(out.tables.size()).arg(records)
                   .arg(out.failed ? QStringLiteral(", FAILED") : QString()));
    PrintCpu(QStringLiteral("full register-to-PC copy, paced at 115200, %1").arg(where), cpu.PerFrame(records));
    return elapsed;
}

// Every table the image can send, copied to COM`port`: its elapsed ms (0 when
// the copy failed).
double PcToRegister(int port, WorkImage& image, const QString& where) {
    PacedLink paced(port, 115200);
    if (!paced.open) return 0;
    QList<RegisterTable> chosen;
    for (RegisterTable table : ToRegisterList())
        if (SendableToRegister(table)) chosen << table;
    QElapsedTimer t;
    t.start();
    const CpuMeter cpu;
    const ToRegisterOutcome out = CopyImageToRegister(paced.link, image, chosen);
    const double elapsed = t.nsecsElapsed() / 1e6;
    if (out.failed || out.refused) std::fprintf(stderr, "the copy to %s: %d refused%s\n", qPrintable(where), out.refused,
                                                out.failed ? ", failed" : "");
    PrintCpu(QStringLiteral("full PC-to-register copy, paced at 115200, %1").arg(where), cpu.PerFrame(out.sent));
    return out.failed ? 0 : elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    ReadTimeZoneOnce();  // as the program starts
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    QTemporaryDir dir;
    RegisterSimulator sim;
    if (!AttachAsCom1(sim, dir.path())) return 1;
    // A register programmed to the full: every goods, every small table, every quick key.
    sim.WithState([](SimState& s) {
        s.LoadDemo();
        for (int n = 1; n <= 2000; ++n)
            s.goods.Set(n, RegisterGoods(n, QStringLiteral("Towar numer %1").arg(n), 'A', 100 + n,
                                         QString::number(5900000000000LL + n), 1, 10000 * n, 100 * n));
        for (int c = 1; c <= 10; ++c)
            for (int k = 1; k <= 10; ++k) {
                QByteArray key(34, '\0');
                key[0] = char(c);
                key[1] = char(k);
                key[2] = 1;
                key[3] = char(k);
                s.quickKeys.Set((c - 1) * 10 + k, key);
            }
    });
    SimProcess own;
    if (!own.Start(sim, dir.path(), 2)) return 1;
    std::thread server([&] { sim.Run(); });
    double bytes = 0;
    WorkImage image;
    const QString here = QStringLiteral("simulator in this process");
    const QString apart = QStringLiteral("simulator in its own process");
    RegisterToPc(1, &sim, bytes, here, image);
    // The copy reads every table, each at its own frame length; the register's
    // own pace is taken from a minimal client's goods download, as a ratio to
    // the wire, and applied to the copy's bytes: an estimate, shown but not
    // held to the reads' limit (the reads themselves are, in bench_link).
    const double alone = RegisterAloneMs(dir.filePath(QStringLiteral("COM2")), RequestFrame(1, 'T', 0), 91);
    const double pace = alone / WireMs(11 + 2000 * 101);
    WorkImage readApart;
    const double elapsed = RegisterToPc(2, nullptr, bytes, apart, readApart);
    PrintOverFloor(
        QStringLiteral("full register-to-PC copy, simulator in its own process, elapsed / the register alone"), elapsed,
        WireMs(bytes) * pace, 0);
    // The programming read sent back whole, to a register whose goods have no
    // sales (it refuses to change goods that have): in this process for the
    // exchange, then in its own beside the same exchange by a minimal client,
    // each from the same tables.
    SimState unsold;
    sim.WithState([&](SimState& s) {
        for (int n = 1; n <= 2000; ++n)
            s.goods.Set(n, RegisterGoods(n, QStringLiteral("Towar numer %1").arg(n), 'A', 100 + n,
                                         QString::number(5900000000000LL + n), 1));
        unsold = s;
    });
    sim.ClearLog();
    const double sentHere = PcToRegister(1, image, here);
    const QList<LoggedFrame> exchange = sim.Log();
    const double wire = WireMs(double(LoggedBytes(sim)));
    auto wireRow = [&](const QString& where, double ms) {
        PrintRatio(QStringLiteral("full PC-to-register copy, paced at 115200, %1, elapsed / wire time").arg(where), ms,
                   wire, QStringLiteral("%1 frames").arg(exchange.size() / 2));
    };
    if (sentHere > 0) wireRow(here, sentHere);
    auto restart = [&] {
        sim.WithState([&](SimState& s) { s = unsold; });
        return own.Load(sim, dir.path());
    };
    const double floor = sentHere > 0 && restart() ? ConversationAloneMs(dir.filePath(QStringLiteral("COM2")), exchange) : 0;
    const double sent = floor > 0 && restart() ? PcToRegister(2, image, apart) : 0;
    bool kept = floor > 0 && sent > 0;
    if (kept) {
        wireRow(apart, sent);
        kept = PrintOverFloor(QStringLiteral("full PC-to-register copy, simulator in its own process, elapsed / the "
                                             "register alone (the same exchange by a minimal client)"),
                              sent, floor, kWriteOverFloor);
    } else {
        std::fprintf(stderr, "the PC-to-register copy against the simulator in its own process was not measured\n");
    }
    CacheDump(sim, 921600, dir.path());
    if (!quick) CacheDump(sim, 115200, dir.path());
    sim.Stop();
    server.join();
    return kept ? 0 : 3;
}
