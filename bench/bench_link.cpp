// Downloads a 2000-goods table from the simulated register over a pseudo-terminal
// unpaced, then every paced read (the goods download, the synchronization's read
// run, the sales download) at 115200 baud against the simulator in this process
// and in a process of its own, each beside the time the bytes need on the wire
// and beside the register alone (a minimal client's same read, just before
// and just after it), with the program's CPU time per frame (each read asks the
// progress pacer at every frame, as the windows do); a read against
// the simulator in its own process slower than 1.01x the register alone fails
// the run (exit 3). Then a
// 2000-goods write run with fast sending, with and without the transfer log,
// and against the simulator in its own process beside the same exchange by a
// minimal client: over 1.02x that fails the run too.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <thread>

#include "link/wire.h"
#include "benchlink.h"
#include "common/clock.h"
#include "common/progress.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/registerlink.h"
#include "goods/goodstable.h"
#include "image/imagestore.h"
#include "image/workimage.h"
#include "reports/sales.h"
#include "simulator.h"
#include "sync/goodsmirror.h"

namespace {

// Where a read runs: the simulator in this process (answering from a thread
// of it) or in a process of its own, as a real register is.
struct Register {
    QString name;
    int port;
    QString device;
};

// The goods download as the goods editor runs it, asking the progress pacer at
// every frame as the windows do; unpaced only in this process.
double Download(const Register& reg, int baud) {
    SilentPrompts prompts;
    SystemClock clock;
    RegisterLink link(prompts, clock);
    PortSettings s;
    s.port = reg.port;
    s.baud = baud ? uint32_t(baud) : 115200;
    if (link.OpenPort(s, true) != 0) return 0;
    LinkWire::FlushPort(link);
    QElapsedTimer t;
    t.start();
    const CpuMeter cpu;
    ProgressPacer pacer(clock);
    LinkWire::Send(link, RequestFrame(1, 'T', 0));
    int frames = 0;
    for (int r = ReplyRecord; r == ReplyRecord;) {
        r = ReadReply(link, 91).result;
        if (r == ReplyRecord || r == ReplyLast) ++frames;
        pacer.Due(r != ReplyRecord);
    }
    const double elapsed = t.nsecsElapsed() / 1e6;
    const QString what = QStringLiteral("2000-goods download, %1, %2")
                             .arg(baud ? QStringLiteral("paced at 115200") : QStringLiteral("unpaced"), reg.name);
    PrintRatio(what + QStringLiteral(", elapsed / wire time"), elapsed, WireMs(11 + frames * (91 + 10)),
               QStringLiteral("%1 frames").arg(frames));
    PrintCpu(what, cpu.PerFrame(frames));
    // A download cut short is no measure of one.
    return frames == 2000 ? elapsed : 0;
}

// The goods synchronization's read run, paced, with the window's progress pacing.
double EngineRead(const Register& reg) {
    PacedLink paced(reg.port);
    if (!paced.open) return 0;
    RegisterGoodsMirror mirror;
    ProgressPacer pacer(paced.clock);
    QElapsedTimer t;
    t.start();
    const CpuMeter cpu;
    const ReadOutcome out = ReadRegisterTable(paced.link, kGoodsTable.command, kGoodsTable.replyLength, mirror,
                                              [&pacer](int) { pacer.Due(); });
    const double elapsed = t.nsecsElapsed() / 1e6;
    const QString what = QStringLiteral("2000-goods read run (synchronization), paced at 115200, ") + reg.name;
    PrintRatio(what + QStringLiteral(", elapsed / wire time"), elapsed, WireMs(11 + out.stored * (91 + 10)),
               QStringLiteral("%1 records").arg(out.stored));
    PrintCpu(what, cpu.PerFrame(out.stored));
    return out.complete && out.stored == 2000 ? elapsed : 0;
}

// The sales download of 2000 goods, paced, with the window's progress pacing.
double SalesRead(const Register& reg) {
    PacedLink paced(reg.port);
    if (!paced.open) return 0;
    SalesTable table;
    ProgressPacer pacer(paced.clock);
    QElapsedTimer t;
    t.start();
    const CpuMeter cpu;
    const ReadOutcome out = ReadSales(paced.link, true, table, [&pacer](int) { pacer.Due(); });
    const double elapsed = t.nsecsElapsed() / 1e6;
    const QString what = QStringLiteral("2000-record sales download, paced at 115200, ") + reg.name;
    PrintRatio(what + QStringLiteral(", elapsed / wire time"), elapsed,
               WireMs(11 + out.stored * (sales::kReplyLength + 10)), QStringLiteral("%1 records").arg(out.stored));
    PrintCpu(what, cpu.PerFrame(out.stored));
    return out.complete && out.stored == 2000 ? elapsed : 0;
}

// Every paced read against one register, each beside its floor. Against a
// register in its own process the limit is the benchmark's own check. The
// machine's pace drifts by a percent or two over the minutes these runs take,
// so each read is set against the mean of the floors taken just before and
// just after it.
bool Reads(const Register& reg, bool check) {
    const auto goodsFloor = [&reg] { return RegisterAloneMs(reg.device, RequestFrame(1, 'T', 0), 91); };
    const auto salesFloor = [&reg] {
        return RegisterAloneMs(reg.device, RequestFrame(0x8001, 'X', 0), sales::kReplyLength);
    };
    const double limit = check ? kReadOverFloor : 0;
    const QString over = QStringLiteral(", elapsed / the register alone (before and after)");
    const double goods0 = goodsFloor();
    const double download = Download(reg, 115200);
    const double goods1 = goodsFloor();
    const double sync = EngineRead(reg);
    const double goods2 = goodsFloor();
    const double sales0 = salesFloor();
    const double salesRead = SalesRead(reg);
    const double sales1 = salesFloor();
    PrintRatio(QStringLiteral("2000-goods download, the register alone (minimal client), paced at 115200, ") + reg.name +
                   QStringLiteral(", elapsed / wire time"),
               MeanFloor({goods0, goods1, goods2}), WireMs(11 + 2000 * 101),
               QStringLiteral("the floor, mean of 3 (%1, %2, %3 ms)").arg(goods0, 0, 'f', 0).arg(goods1, 0, 'f', 0).arg(goods2, 0, 'f', 0));
    PrintRatio(QStringLiteral("2000-record sales download, the register alone (minimal client), paced at 115200, ") +
                   reg.name + QStringLiteral(", elapsed / wire time"),
               MeanFloor({sales0, sales1}), WireMs(11 + 2000 * (sales::kReplyLength + 10)),
               QStringLiteral("the floor, mean of 2 (%1, %2 ms)").arg(sales0, 0, 'f', 0).arg(sales1, 0, 'f', 0));
    bool kept = PrintOverFloor(QStringLiteral("2000-goods download (goods editor), ") + reg.name + over, download,
                               MeanFloor({goods0, goods1}), limit);
    kept = PrintOverFloor(QStringLiteral("2000-goods read run (synchronization), ") + reg.name + over, sync,
                          MeanFloor({goods1, goods2}), limit) && kept;
    kept = PrintOverFloor(QStringLiteral("2000-record sales download, ") + reg.name + over, salesRead,
                          MeanFloor({sales0, sales1}), limit) && kept;
    return kept;
}

// 2000 goods written with fast sending: each frame waits only for its
// acknowledgement. On COM`port`: 1 is the simulator in this process, whose log
// then holds the exchange. With a transfer log, the run is one log run: its
// entries are written at the end. The run's elapsed ms.
double FastWrite(int port, const QString& where, const QString& logDirectory = QString()) {
    PacedLink paced(port);
    if (!paced.open) return 0;
    RegisterLink& link = paced.link;
    TransferLog log(logDirectory);
    const QString logged = logDirectory.isEmpty() ? QString() : QStringLiteral(", transfer log on");
    if (!logDirectory.isEmpty()) link.SetLog(&log);
    WorkImage image;
    if (CreateDatabaseImage(image, 1, QStringLiteral("PLN")) != 0) {
        std::fprintf(stderr, "no work image\n");
        return 0;
    }
    QList<TickedRow> ticked;
    for (int n = 1; n <= 2000; ++n) {
        GoodsFields g;
        g.number = n;
        g.name = QStringLiteral("Towar wysłany %1").arg(n);
        g.price = uint32_t(100 + n);
        g.barcode = QString::number(5900000000000LL + n);
        WriteGoodsRecord(image, g);
        ticked << TickedRow{n - 1, n};
    }
    QElapsedTimer t;
    t.start();
    const CpuMeter cpu;
    link.BeginRun(QStringLiteral("bench"));
    const WriteOutcome out = WriteRecords(link, image, GoodsMember().writing, ticked, 0, true);
    const double beforeEnd = t.nsecsElapsed() / 1e6;
    link.EndRun();
    const double elapsed = t.nsecsElapsed() / 1e6;
    if (!logDirectory.isEmpty()) std::fprintf(stderr, "flush at the end: %.1f ms\n", elapsed - beforeEnd);
    link.SetLog(nullptr);
    const QString what = QStringLiteral("2000-goods write run, fast sending") + logged +
                         QStringLiteral(", paced at 115200, ") + where;
    PrintCpu(what, cpu.PerFrame(out.done));
    PrintRatio(what + QStringLiteral(", elapsed / wire time"), elapsed, WireMs(out.done * (78 + 10)),
               QStringLiteral("%1 accepted, %2 refused%3").arg(out.accepted).arg(out.refused).arg(out.failed ? QStringLiteral(", FAILED") : QString()));
    return out.failed ? 0 : elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    ReadTimeZoneOnce();  // as the program starts
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    RegisterSimulator sim;
    if (!AttachAsCom1(sim, dir.path())) return 1;
    sim.WithState([](SimState& s) {
        for (int n = 1; n <= 2000; ++n)
            s.goods.Set(n, RegisterGoods(n, QStringLiteral("Towar numer %1").arg(n), 'A', 100 + n,
                                         QString::number(5900000000000LL + n), 1, 10000 * n, 100 * n));
    });
    SimProcess own;
    if (!own.Start(sim, dir.path(), 2)) {
        std::fprintf(stderr, "the simulator did not start in its own process\n");
        return 1;
    }
    std::thread server([&] { sim.Run(); });
    sim.SetBaud(0);
    const Register here{QStringLiteral("simulator in this process"), 1, dir.filePath(QStringLiteral("COM1"))};
    const Register apart{QStringLiteral("simulator in its own process"), 2, dir.filePath(QStringLiteral("COM2"))};
    Download(here, 0);
    sim.SetBaud(115200);
    Reads(here, false);
    const bool kept = Reads(apart, true);
    // Goods with sales are refused by the register: a write starts on an empty table.
    auto emptyGoods = [&sim] {
        sim.WithState([](SimState& s) {
            for (int n = 1; n <= 2000; ++n) s.goods.Clear(n);
        });
    };
    emptyGoods();
    sim.ClearLog();
    FastWrite(here.port, here.name);
    const QList<LoggedFrame> exchange = sim.Log();
    emptyGoods();
    FastWrite(here.port, here.name, dir.filePath(QStringLiteral("dziennik")));
    // Against the register in its own process, beside the same exchange
    // replayed by a minimal client; each starts on an empty table.
    emptyGoods();
    const double floor = own.Load(sim, dir.path()) ? ConversationAloneMs(apart.device, exchange) : 0;
    const double written = own.Load(sim, dir.path()) ? FastWrite(apart.port, apart.name) : 0;
    bool writeKept = floor > 0 && written > 0;
    if (writeKept) {
        PrintRatio(QStringLiteral("2000-goods write run, the register alone (the same exchange by a minimal client), "
                                  "paced at 115200, ") + apart.name + QStringLiteral(", elapsed / wire time"),
                   floor, WireMs(2000 * (78 + 10)), QStringLiteral("the floor"));
        writeKept = PrintOverFloor(QStringLiteral("2000-goods write run, fast sending, ") + apart.name +
                                       QStringLiteral(", elapsed / the register alone"),
                                   written, floor, kWriteOverFloor);
    } else {
        std::fprintf(stderr, "the write against the simulator in its own process was not measured\n");
    }
    sim.Stop();
    server.join();
    return kept && writeKept ? 0 : 3;
}
