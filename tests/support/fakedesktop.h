#pragma once
// A desktop of our own for tests of opening links and dialling: .desktop entries in
// a temporary XDG data directory (the only one searched), a handler table in place of
// xdg-mime, and a process starter that records what it is handed instead of starting it.

#include "platform/shell.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <vector>

// Sets an environment variable for the life of the object.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

class FakeDesktop {
public:
    FakeDesktop()
        : m_dataHome("XDG_DATA_HOME", m_dir.path().toUtf8()),
          m_dataDirs("XDG_DATA_DIRS", (m_dir.path() + QStringLiteral("/none")).toUtf8())
    {
        shell::SetTestHandlerLookup([this](const QString& mime) {
            lookups.push_back(mime);
            const auto it = handlers.find(mime);
            return it == handlers.end() ? QString() : it->second;
        });
        shell::SetTestProcessStarter([this](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList{program} + arguments);
            return startError;
        });
    }
    virtual ~FakeDesktop()
    {
        shell::SetTestHandlerLookup({});
        shell::SetTestProcessStarter({});
    }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // Makes id (with that Exec line) the default handler of mime.
    void AddHandler(const QString& mime, const QString& id, const QByteArray& exec)
    {
        handlers[mime] = id;
        QDir().mkpath(m_dir.filePath(QStringLiteral("applications")));
        QFile file(m_dir.filePath(QStringLiteral("applications/") + id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Desktop Entry]\nType=Application\nName=Fake\nExec=" + exec + "\n");
    }

    QTemporaryDir m_dir;
    std::map<QString, QString> handlers;
    std::vector<QString> lookups;
    std::vector<QStringList> started;
    int startError = 0; // what the recording starter answers

private:
    ScopedEnv m_dataHome;
    ScopedEnv m_dataDirs;
};
