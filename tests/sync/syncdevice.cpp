/*
 * Turns an empty home directory into a working vdirsyncer client and keeps a record of what it
 * ran. The constructor writes the configuration and the fake secret-tool below the home, then
 * builds the environment that makes child processes find them. A failure there is stored in
 * m_error, so callers check Error() before running anything. Discover() and Sync() both go through
 * Run(), which appends to m_runs, the list behind LastRun() and Transcript().
 */
#include "syncdevice.h"

#include "carddavserver.h"

#include <QDir>
#include <QFile>

namespace synctest {
namespace {

// Empty permissions leave the file's mode as it was created. A short write counts as a failure
// too.
bool WriteFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {})
{
    // Drops the last path component: "/h/bin/secret-tool" creates "/h/bin".
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

} // namespace

SyncDevice::SyncDevice(const QString& home, const ReadmeSync& readme, const CardDavServer& server)
    : m_home(home), m_folder(readme.FolderPath(home)), m_pair(readme.PairName()), m_syncCommand(readme.ServiceCommand())
{
    const QString config = readme.ConfigFor(server.AddressBookUrl(), server.User());
    // The stand-in keyring: notes its arguments, answers the password.
    const QByteArray secretTool = QByteArrayLiteral("#!/bin/sh\n"
                                                    "printf '%s\\n' \"$*\" >> \"$HOME/keyring-calls\"\n"
                                                    "echo ")
                                  + Password().toUtf8() + '\n';
    // A README error comes first, so nothing is written from a configuration that was not fully
    // read.
    if (!readme.error.isEmpty())
        m_error = readme.error;
    else if (!WriteFile(m_home + QStringLiteral("/.config/vdirsyncer/config"), config.toUtf8())
             || !WriteFile(m_home + QStringLiteral("/bin/secret-tool"), secretTool,
                           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
             || !QDir().mkpath(m_folder))
        m_error = QStringLiteral("cannot set up the device in %1").arg(m_home);

    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("HOME"), m_home);
    m_environment.insert(QStringLiteral("PATH"), m_home + QStringLiteral("/bin:") + m_environment.value(QStringLiteral("PATH")));
    // vdirsyncer finds its configuration under the device's home alone.
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
    m_environment.remove(QStringLiteral("VDIRSYNCER_CONFIG"));
    m_environment.remove(QStringLiteral("XDG_DATA_HOME"));
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
}

bool SyncDevice::Discover()
{
    return Run({QStringLiteral("vdirsyncer"), QStringLiteral("discover"), m_pair}, kDefaultTimeoutMs);
}

bool SyncDevice::Sync(int timeoutMs)
{
    return Run(m_syncCommand, timeoutMs);
}

bool SyncDevice::Run(const QStringList& command, int timeoutMs)
{
    // value(0) yields an empty program name for an empty command, where indexing would be out of
    // range.
    m_runs.push_back(RunTool(command.value(0), command.mid(1), m_environment, timeoutMs));
    return m_runs.back().Succeeded();
}

QString SyncDevice::Transcript() const
{
    QString text = QStringLiteral("--- device %1\n").arg(m_home);
    for (const ToolRun& run : m_runs)
        text += run.Describe() + QLatin1Char('\n');
    return text;
}

QStringList SyncDevice::KeyringCalls() const
{
    QFile file(m_home + QStringLiteral("/keyring-calls"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace synctest
