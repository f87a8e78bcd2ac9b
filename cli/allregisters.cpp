// One command for every register of kasy.ini: each register is a run of this
// tool of its own (--register NAME), so a register that fails stops nobody
// else. Registers on different ports run at the same time, those sharing a port
// one after another. The runs are out of the terminal's reach: a Ctrl+C comes
// here, and each run is told once per request, as if it had been its own.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "cli.h"
#include "link/registersfile.h"

namespace {

// What an exit code means, in a few words for the register's line.
QString Outcome(int code) {
    switch (code) {
        case ExitDone: return QStringLiteral("done");
        case ExitWrongUse: return QStringLiteral("wrong use");
        case ExitNoRegister: return QStringLiteral("no register answered, or the line failed");
        case ExitRefused: return QStringLiteral("the register refused");
        case ExitNotWritten: return QStringLiteral("a file could not be written");
        case ExitCancelled: return QStringLiteral("cancelled");
        case ExitBadInput: return QStringLiteral("an input file could not be read");
        case ExitUnconfirmed: return QStringLiteral("not confirmed: check the register");
        default: return QStringLiteral("ended abnormally");
    }
}

// The option's value, and the arguments without it ("--x V" and "--x=V").
QString TakeOption(QStringList& args, const QString& name) {
    QString value;
    for (int i = 0; i < args.size();) {
        if (args[i] == name && i + 1 < args.size()) {
            value = args[i + 1];
            args.remove(i, 2);
        } else if (args[i].startsWith(name + QLatin1Char('='))) {
            value = args[i].mid(name.size() + 1);
            args.remove(i);
        } else {
            ++i;
        }
    }
    return value;
}

struct Job {
    NamedRegister reg;
    QStringList arguments;
    QString file;  // what it writes, told on its line
    int code = -1;
    QByteArray out;
};

}  // namespace

bool WantsAllRegisters(const QStringList& own) { return own.contains(QStringLiteral("--all-registers")); }

int RunForAllRegisters(const QString& command, QStringList own) {
    own.removeAll(QStringLiteral("--all-registers"));
    if (command != QLatin1String("info") && command != QLatin1String("find") && command != QLatin1String("sales") &&
        command != QLatin1String("backup") && command != QLatin1String("program")) {
        ToolError(QStringLiteral("--all-registers: for find, info, sales, backup and program."));
        return ExitWrongUse;
    }
    for (const char* single : {"--port", "--address", "--register", "--csv", "--out"}) {
        const QString name = QString::fromLatin1(single);
        for (const QString& a : own)
            if (a == name || a.startsWith(name + QLatin1Char('='))) {
                ToolError(QStringLiteral("--all-registers takes every register of kasy.ini: leave out ") + name +
                     (command == QLatin1String("sales") ? QStringLiteral(" (use --csv-dir).")
                      : command == QLatin1String("backup") ? QStringLiteral(" (use --out-dir).")
                                                           : QStringLiteral(".")));
                return ExitWrongUse;
            }
    }
    const QString csvDir = TakeOption(own, QStringLiteral("--csv-dir"));
    const QString outDir = TakeOption(own, QStringLiteral("--out-dir"));
    const QString dir = command == QLatin1String("sales") ? csvDir : outDir;
    if ((command == QLatin1String("sales") || command == QLatin1String("backup")) && dir.isEmpty()) {
        ToolError(command + QStringLiteral(" --all-registers needs ") +
             (command == QLatin1String("sales") ? QStringLiteral("--csv-dir") : QStringLiteral("--out-dir")) +
             QStringLiteral(": each register's file is named after it there."));
        return ExitWrongUse;
    }
    if (!dir.isEmpty() && !QFileInfo(dir).isDir()) {
        ToolError(dir + QStringLiteral(" is not a folder."));
        return ExitNotWritten;
    }
    const bool json = own.contains(QStringLiteral("--json"));

    const QString path = RegistersFileOfTool();
    const RegistersFile file = ReadRegistersFile(path);
    for (const QString& p : file.problems) ToolError(p);
    if (!file.problems.isEmpty()) return ExitBadInput;
    if (file.registers.isEmpty()) {
        ToolError(QStringLiteral("no registers in ") + path + QStringLiteral(": write one section per register there."));
        return ExitWrongUse;
    }

    // One queue per port: a port is one line, one register at a time on it.
    QMap<QString, QList<std::shared_ptr<Job>>> queues;
    QList<std::shared_ptr<Job>> jobs;
    for (const NamedRegister& r : file.registers) {
        auto job = std::make_shared<Job>();
        job->reg = r;
        // find asks each register who it is: its information record.
        job->arguments << (command == QLatin1String("find") ? QStringLiteral("info") : command) << own
                       << QStringLiteral("--register") << r.name;
        if (command == QLatin1String("sales") || command == QLatin1String("backup")) {
            job->file = DatedFilePath(dir, r.name,
                                      command == QLatin1String("sales") ? QStringLiteral(".csv") : QStringLiteral(".zkf"));
            job->arguments << (command == QLatin1String("sales") ? QStringLiteral("--csv") : QStringLiteral("--out")) << job->file;
        }
        if (command == QLatin1String("find") && !json) job->arguments << QStringLiteral("--json");
        jobs << job;
        queues[r.port.trimmed().toLower()] << job;
    }

    // A register's outcome: named on standard error when it failed, and its
    // line (or JSON object) on standard output.
    const auto tell = [&](const Job& job) {
        if (job.code != ExitDone)
            ToolError(job.reg.name + QStringLiteral(": ") + Outcome(job.code) + QStringLiteral(" (exit code ") +
                 QString::number(job.code) + QStringLiteral(")."));
        if (json) {
            QJsonObject o{{QStringLiteral("register"), job.reg.name},
                          {QStringLiteral("port"), job.reg.port},
                          {QStringLiteral("address"), job.reg.address},
                          {QStringLiteral("exitCode"), job.code}};
            const QJsonDocument result = QJsonDocument::fromJson(job.out.trimmed());
            if (result.isObject()) o.insert(QStringLiteral("result"), result.object());
            if (!job.file.isEmpty()) o.insert(QStringLiteral("file"), job.file);
            Write(stdout, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
            return;
        }
        QString line = job.reg.name + QStringLiteral(": ") + Outcome(job.code);
        if (!job.file.isEmpty() && job.code == ExitDone) line += QStringLiteral(", ") + job.file;
        if (command == QLatin1String("find")) {
            const QJsonObject values = QJsonDocument::fromJson(job.out).object().value(QStringLiteral("values")).toObject();
            line = job.reg.name + QStringLiteral(": ") + job.reg.port + QStringLiteral(", adres ") +
                   QString::number(job.reg.address) +
                   (job.code == ExitDone ? QStringLiteral(", nr unikatowy ") + values.value(QStringLiteral("uniqueNumber")).toString()
                                         : QStringLiteral(": ") + Outcome(job.code));
        }
        Write(stdout, line + QLatin1Char('\n'));
    };

    QEventLoop loop;
    int running = 0;
    int told = 0;  // stop requests passed on to the runs
    std::function<void(QList<std::shared_ptr<Job>>)> next = [&](QList<std::shared_ptr<Job>> queue) {
        // After a stop request, the registers still waiting are not begun.
        while (told > 0 && !queue.isEmpty()) {
            const std::shared_ptr<Job> job = queue.takeFirst();
            job->code = ExitCancelled;
            tell(*job);
        }
        if (queue.isEmpty()) {
            if (--running == 0) loop.quit();
            return;
        }
        const std::shared_ptr<Job> job = queue.takeFirst();
        auto* p = new QProcess(&loop);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(job->arguments);
        p->setChildProcessModifier([] { ::setpgid(0, 0); });
        // The register's messages go on as they come, each under its name.
        p->setReadChannel(QProcess::StandardError);
        QObject::connect(p, &QProcess::readyReadStandardError, p, [p, job] {
            while (p->canReadLine()) Write(stderr, job->reg.name + QStringLiteral(": ") + QString::fromUtf8(p->readLine()));
        });
        QObject::connect(p, &QProcess::finished, p, [&, p, job, queue](int code, QProcess::ExitStatus status) {
            const QByteArray rest = p->readAll();
            if (!rest.isEmpty()) Write(stderr, job->reg.name + QStringLiteral(": ") + QString::fromUtf8(rest) + QLatin1Char('\n'));
            job->out = p->readAllStandardOutput();
            job->code = status == QProcess::NormalExit ? code : ExitNoRegister;
            tell(*job);
            p->deleteLater();
            next(queue);
        });
        p->start();
    };
    QTimer stops;
    QObject::connect(&stops, &QTimer::timeout, &loop, [&] {
        for (; told < StopSignals(); ++told)
            for (QProcess* p : loop.findChildren<QProcess*>())
                if (p->state() != QProcess::NotRunning) ::kill(pid_t(p->processId()), SIGTERM);
    });
    stops.start(50);
    running = int(queues.size());
    for (const auto& queue : std::as_const(queues)) next(queue);
    if (running > 0) loop.exec();

    int worst = ExitDone;
    for (const auto& job : jobs) worst = std::max(worst, job->code);
    return worst;
}
