/*
 * Runs outside programs to their end and records how each one ended, and finds out whether the
 * tools of the sync tests are installed. RunTool fills a ToolRun as it goes: a failed start
 * returns early with the error text, and a timeout kills the process but still collects its
 * output. Describe turns that record into a failure message. The search for missing tools uses
 * RunTool itself, to try importing radicale.
 */
#include "toolprocess.h"

#include <QFileInfo>
#include <csignal>
#include <sys/prctl.h>

namespace synctest {

QString ToolRun::Describe() const
{
    QString state;
    if (!started)
        state = QStringLiteral("did not start");
    else if (timedOut)
        state = QStringLiteral("timed out and was killed");
    else
        state = QStringLiteral("exited with %1").arg(exitCode);
    // A run over a thousand cards says a line for each; its end tells what went wrong.
    constexpr qsizetype kShownChars = 20000;
    // Of 25000 characters the first 5000 are dropped and "..." marks the cut.
    const QString shown = output.size() > kShownChars ? QStringLiteral("...") + output.right(kShownChars) : output;
    return QStringLiteral("$ %1\n(%2)\n%3").arg(command, state, shown);
}

void KillWithTest(QProcess& process)
{
    // The modifier runs in the child between fork and exec, so it has to be set before the process
    // is started.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

ToolRun RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                int timeoutMs)
{
    ToolRun run;
    run.command = QStringList(QStringList{program} + arguments).join(QLatin1Char(' '));
    QProcess process;
    KillWithTest(process);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Nothing may wait for an answer from a person.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    run.started = process.waitForStarted(10000);
    if (!run.started) {
        run.output = process.errorString();
        return run;
    }
    if (!process.waitForFinished(timeoutMs)) {
        run.timedOut = true;
        process.kill();
        // Waits for the killed process to be gone, so that its last output can be read below.
        process.waitForFinished(5000);
    }
    run.output = QString::fromUtf8(process.readAll());
    // A crash or a kill gives -1, which Succeeded() never accepts.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

static QString FindMissingSyncTools()
{
    // The README's service names vdirsyncer by this path.
    if (!QFileInfo(QStringLiteral("/usr/bin/vdirsyncer")).isExecutable())
        return QStringLiteral("vdirsyncer is not installed (scripts/install-deps.sh installs it)");
    const ToolRun radicale = RunTool(QString::fromLatin1(kSystemPython), {QStringLiteral("-c"), QStringLiteral("import radicale")},
                                     QProcessEnvironment::systemEnvironment(), 30000);
    if (!radicale.Succeeded())
        return QStringLiteral("the radicale module is not installed for %1 (scripts/install-deps.sh installs "
                              "python3-radicale)")
            .arg(QString::fromLatin1(kSystemPython));
    if (!QFileInfo(QStringLiteral("/usr/bin/systemd-analyze")).isExecutable())
        return QStringLiteral("systemd-analyze is not installed (scripts/install-deps.sh installs systemd)");
    return {};
}

QString MissingSyncTools()
{
    // The search runs once per test process, at the first call.
    static const QString missing = FindMissingSyncTools();
    return missing;
}

} // namespace synctest
