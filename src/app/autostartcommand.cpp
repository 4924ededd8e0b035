/*
 * Switches the login entry on or off and composes the command line stored in it. The entry file is
 * the only record of the state: IsOn checks whether it exists, and Toggle removes or writes it
 * accordingly. Nothing is cached, so a change made outside the program is seen on the next call.
 */
#include "app/autostartcommand.h"

#include "platform/autostart.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

AutostartCommand::AutostartCommand(const StartOptions& options, const QString& dataDirectory,
                                   const QString& program)
    : m_options(options), m_dataDirectory(dataDirectory), m_program(program)
{
}

QString AutostartCommand::ProgramCommand()
{
    // Canonical paths resolve symbolic links, so a link on PATH that leads to this executable
    // counts as a match.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pelmora"));
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == self)
        return QStringLiteral("pelmora");
    return self.isEmpty() ? QStringLiteral("pelmora") : self;
}

QStringList AutostartCommand::Command() const
{
    QStringList command{m_program};
    if (m_options.location == StartOptions::DataLocation::UserData)
        command << QStringLiteral("--user-data");
    else
        command << QStringLiteral("--data-dir") << m_dataDirectory;
    command << QStringLiteral("/tray");
    return command;
}

QString AutostartCommand::EntryPath() const
{
    return autostart::EntryPath(QString::fromLatin1(kEntryFileName));
}

bool AutostartCommand::IsOn() const
{
    return QFileInfo::exists(EntryPath());
}

void AutostartCommand::Toggle(QWidget* parent)
{
    QString error;
    bool done = false;
    if (IsOn()) {
        done = autostart::Remove(EntryPath(), &error);
    } else {
        const autostart::Entry entry{QStringLiteral("Pelmora"), QStringLiteral("Start Pelmora in the system tray"),
                                     QStringLiteral("org.tarnwick.Pelmora"), Command()};
        done = autostart::Write(EntryPath(), entry, &error);
    }
    if (!done)
        msgbox::Show(QCoreApplication::translate("AutostartCommand", "Unable to change %1.\n%2").arg(EntryPath(), error), msgbox::MB_ICONERROR, parent);
}
