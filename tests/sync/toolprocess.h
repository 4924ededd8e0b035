#pragma once
// The outside programs of the sync tests (the CardDAV server, vdirsyncer,
// systemd-analyze): started with an environment of the test's own, bounded in
// time, and killed when the test process ends, however it ends.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace synctest {

// The Python that Debian's radicale module is installed for (a python3 earlier
// on PATH, such as a pyenv one, does not have it).
inline constexpr const char* kSystemPython = "/usr/bin/python3";

struct ToolRun {
    QString command;
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QString output; // standard output and error, interleaved

    bool Succeeded() const { return started && !timedOut && exitCode == 0; }
    // The command, how it ended and what it said, for a failure message.
    QString Describe() const;
};

// Makes process receive SIGKILL when the test process dies.
void KillWithTest(QProcess& process);

// Runs program and waits at most timeoutMs for it; a run still going then is killed.
ToolRun RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                int timeoutMs);

// Why the sync tests cannot run here ("" when they can): vdirsyncer, the radicale
// module or systemd-analyze is missing.
QString MissingSyncTools();

} // namespace synctest
