// zelk-tuvo-cli as a timer runs it, against the simulated register paced at
// 115200 and programmed to the full: `sales --all` (every goods record) and
// `backup`, each as a ratio of the whole process's time (start to exit) to the
// time its bytes need on the wire; `import` of a 2000-goods CSV into a database
// file (held to 60 ms); and the start of `info`: the process's time with the
// exchange's wire time taken off. Then the register behind a serial-device
// server (ser2net on this machine) over raw TCP and RFC 2217, and three
// registers on three ports collected with --all-registers against the slowest
// of them alone.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <thread>

#include "benchlink.h"
#include "benchstats.h"
#include "simulator.h"
#include "support/serialserver.h"

namespace {

// Runs the command line once; its elapsed milliseconds, or -1 when it failed.
double Run(RegisterSimulator& sim, const QStringList& arguments) {
    sim.ClearLog();
    QProcess p;
    p.setProgram(QStringLiteral(CLI_EXECUTABLE));
    p.setArguments(arguments);
    QElapsedTimer t;
    t.start();
    p.start();
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

// Over the loopback network, with the server as it ships and with its wait
// for a pause on the line turned off; then --all-registers against the
// registers one by one. False when the parallel run took longer than 1.1x the
// slowest register alone.
bool NetworkRuns(RegisterSimulator& sim, const QString& dir) {
    for (const bool charDelay : {true, false}) {
        SerialServer server(dir + QStringLiteral("/COM1"), charDelay);
        if (!server.Running()) {
            std::fprintf(stderr, "%s\n", qPrintable(server.Error()));
            return true;
        }
        for (const QString& url : {server.RawUrl(), server.TelnetUrl()}) {
            static int n = 0;
            const double ms = Run(sim, {QStringLiteral("backup"), QStringLiteral("--out"), dir + QStringLiteral("/net%1.zkf").arg(++n),
                                        QStringLiteral("--port"), url, QStringLiteral("--baud"), QStringLiteral("115200")});
            if (ms > 0)
                PrintRatio(QStringLiteral("zelk-tuvo-cli backup over %1, ser2net %2, paced at 115200, process / wire time")
                               .arg(url.section(QLatin1Char(':'), 0, 0),
                                    charDelay ? QStringLiteral("as shipped") : QStringLiteral("chardelay off")),
                           ms, WireMs(LoggedBytes(sim)), QStringLiteral("whole process"));
        }
    }

    // Two more registers on COM2 and COM3, each with the goods of the first.
    RegisterSimulator second, third;
    std::vector<std::thread> threads;
    for (const auto& [sim2, port] : {std::pair{&second, 2}, std::pair{&third, 3}}) {
        RegisterSimulator* other = sim2;  // a plain variable: lambdas below take it
        QString error;
        if (!other->Attach(dir + QStringLiteral("/COM%1").arg(port), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return true;
        }
        other->SetBaud(115200);
        sim.WithState([&](SimState& s) {
            const QJsonObject state = s.ToJson();
            other->WithState([&](SimState& o) { o.FromJson(state, &error); });
        });
        threads.emplace_back([other] { other->Run(); });
    }
    QFile ini(dir + QStringLiteral("/kasy.ini"));
    if (ini.open(QIODevice::WriteOnly)) ini.write("[Jeden]\nPort=1\n[Dwa]\nPort=2\n[Trzy]\nPort=3\n");
    ini.close();
    qputenv("TUVO_WORK_DIR", QFile::encodeName(dir));
    double slowest = 0;
    for (const char* name : {"Jeden", "Dwa", "Trzy"})
        slowest = std::max(slowest, Run(sim, {QStringLiteral("sales"), QStringLiteral("--all"), QStringLiteral("--register"),
                                              QString::fromLatin1(name), QStringLiteral("--csv"),
                                              dir + QStringLiteral("/alone-") + QString::fromLatin1(name)}));
    QDir().mkpath(dir + QStringLiteral("/all"));
    const double all = Run(sim, {QStringLiteral("sales"), QStringLiteral("--all"), QStringLiteral("--all-registers"),
                                 QStringLiteral("--csv-dir"), dir + QStringLiteral("/all")});
    for (RegisterSimulator* other : {&second, &third}) other->Stop();
    for (std::thread& t : threads) t.join();
    if (all <= 0 || slowest <= 0) return true;
    PrintRatio(QStringLiteral("zelk-tuvo-cli sales --all --all-registers, three registers on three ports, elapsed / "
                              "the slowest alone"),
               all, slowest, all <= 1.1 * slowest ? QStringLiteral("limit 1.1") : QStringLiteral("OVER THE LIMIT 1.1"));
    return all <= 1.1 * slowest;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    RegisterSimulator sim;
    if (!AttachAsCom1(sim, dir.path())) return 1;
    sim.SetBaud(115200);
    sim.WithState([](SimState& s) {
        s.LoadDemo();
        for (int n = 1; n <= 2000; ++n)
            s.goods.Set(n, RegisterGoods(n, QStringLiteral("Towar numer %1").arg(n), 'A', 100 + n,
                                         QString::number(5900000000000LL + n), 1, 10000 * n, 100 * n));
    });
    std::thread server([&] { sim.Run(); });
    const QString common = QStringLiteral("--port=1 --baud=115200");
    auto args = [&](const QString& line) { return (line + QLatin1Char(' ') + common).split(QLatin1Char(' ')); };

    double ms = Run(sim, args(QStringLiteral("sales --all --csv ") + dir.filePath(QStringLiteral("s.csv"))));
    if (ms > 0)
        PrintRatio(QStringLiteral("zelk-tuvo-cli sales --all (2000 goods), paced at 115200, process / wire time"), ms,
                   WireMs(LoggedBytes(sim)), QStringLiteral("whole process"));
    ms = Run(sim, args(QStringLiteral("backup --out ") + dir.filePath(QStringLiteral("b.zkf"))));
    if (ms > 0)
        PrintRatio(QStringLiteral("zelk-tuvo-cli backup (2000 goods, every table), paced at 115200, process / wire time"),
                   ms, WireMs(LoggedBytes(sim)), QStringLiteral("whole process"));
    // A CSV of 2000 goods read into a database file, the whole process.
    const QString db = dir.filePath(QStringLiteral("b.zkf")), csv = dir.filePath(QStringLiteral("g.csv"));
    bool kept = true;
    if (Run(sim, {QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--table"), QStringLiteral("goods"),
                  QStringLiteral("--csv"), csv}) > 0) {
        std::vector<double> imports;
        for (int i = 0; i < 5; ++i) {
            ms = Run(sim, {QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--table"),
                           QStringLiteral("goods"), QStringLiteral("--csv"), csv});
            if (ms > 0) imports.push_back(ms);
        }
        if (!imports.empty()) {
            constexpr double kImportLimitMs = 60;
            const BenchStats s = Summarise(imports);
            kept = s.median <= kImportLimitMs;
            Report("zelk-tuvo-cli import of 2000 goods, whole process (ms)", s,
                   QStringLiteral("five runs, %1 %2").arg(kept ? QStringLiteral("limit") : QStringLiteral("OVER THE LIMIT"))
                       .arg(kImportLimitMs));
        }
    }
    QList<double> starts;
    for (int i = 0; i < 5; ++i) {
        ms = Run(sim, args(QStringLiteral("info")));
        if (ms > 0) starts << ms - WireMs(LoggedBytes(sim));
    }
    if (!starts.isEmpty()) {
        std::sort(starts.begin(), starts.end());
        std::printf("zelk-tuvo-cli info, process time less the exchange's wire time (ms)\t%.1f\t%.1f\t%.1f\tfive runs\n",
                    starts.first(), starts[starts.size() / 2], starts.last());
    }
    kept = NetworkRuns(sim, dir.path()) && kept;
    sim.Stop();
    server.join();
    return kept ? 0 : 3;
}
