#pragma once
// Shared set-up for tests that start the application: a temporary working
// directory, an in-memory profile, and message boxes and file dialogs answered
// by the test.

#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/profilestore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <optional>

class AppTestEnvironment {
public:
    AppTestEnvironment() : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
        ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
        msgbox::SetTestHook([this](const msgbox::Request& request) {
            m_messages << request.text;
            if (m_answers.empty())
                return int(msgbox::IDOK);
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        filedialog::SetTestHook([this](const filedialog::Request&) -> std::optional<QString> {
            if (m_files.empty())
                return std::nullopt;
            const auto file = m_files.front();
            m_files.pop_front();
            return file;
        });
    }
    ~AppTestEnvironment()
    {
        msgbox::SetTestHook({});
        filedialog::SetTestHook({});
        QDir::setCurrent(m_previous);
    }
    AppTestEnvironment(const AppTestEnvironment&) = delete;
    AppTestEnvironment& operator=(const AppTestEnvironment&) = delete;

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString DataFile() const { return Path(QStringLiteral("Pelmora.dat")); }

    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Messages shown so far, and the answers (IDYES, IDNO, ...) the next ones get.
    QStringList m_messages;
    std::deque<int> m_answers;
    // Paths the next file dialogs return (none: cancelled).
    std::deque<QString> m_files;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
