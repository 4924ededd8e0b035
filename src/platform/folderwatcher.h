#pragma once
// FolderWatcher: says when the files of a folder changed, once a burst of changes
// is over. Changes are gathered until the folder has been quiet for a moment, or
// at most a few seconds after the first one under a steady stream, and then told
// with one signal. A folder that is removed and made again, or that does not exist
// yet, is watched as soon as it is there (that is a change too).
//
// The system reports files added, removed and renamed in the folder; a file
// rewritten in place without a rename is not reported (sync tools and editors
// rename).

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

class FolderWatcher final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kQuiet{300};
    static constexpr std::chrono::milliseconds kLongest{5000};
    // How often a folder that is not there is looked for.
    static constexpr std::chrono::milliseconds kLookAgain{2000};

    explicit FolderWatcher(const QString& folder, QObject* parent = nullptr,
                           std::chrono::milliseconds quiet = kQuiet, std::chrono::milliseconds longest = kLongest,
                           std::chrono::milliseconds lookAgain = kLookAgain);
    ~FolderWatcher() override;
    Q_DISABLE_COPY_MOVE(FolderWatcher)

    const QString& Folder() const { return m_folder; }
    // Whether the folder itself is being watched now (it exists).
    bool IsWatching() const;
    // Whether a change is gathered and waiting to be told.
    bool IsPending() const { return m_quiet.isActive(); }

signals:
    // The folder's files changed (or the folder went or came back).
    void changed();

private:
    void OnDirectoryChanged(const QString& path);
    // Watches the folder when it exists and is not watched yet; true when it began now.
    bool WatchFolder();
    void WatchParent();
    void Gather();
    void Tell();

    QString m_folder;
    QString m_parent;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QTimer m_longest;
    QTimer m_lookAgain;
};
