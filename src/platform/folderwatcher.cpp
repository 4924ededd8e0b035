#include "platform/folderwatcher.h"

#include <QDir>
#include <QFileInfo>

FolderWatcher::FolderWatcher(const QString& folder, QObject* parent, std::chrono::milliseconds quiet,
                             std::chrono::milliseconds longest, std::chrono::milliseconds lookAgain)
    : QObject(parent), m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    m_parent = QFileInfo(m_folder).absolutePath();
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quiet);
    m_longest.setSingleShot(true);
    m_longest.setInterval(longest);
    m_lookAgain.setInterval(lookAgain);
    connect(&m_quiet, &QTimer::timeout, this, &FolderWatcher::Tell);
    connect(&m_longest, &QTimer::timeout, this, &FolderWatcher::Tell);
    connect(&m_lookAgain, &QTimer::timeout, this, [this] {
        WatchParent();
        if (WatchFolder())
            Gather();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::OnDirectoryChanged);
    WatchParent();
    WatchFolder();
}

FolderWatcher::~FolderWatcher() = default;

bool FolderWatcher::IsWatching() const { return m_watcher.directories().contains(m_folder); }

void FolderWatcher::OnDirectoryChanged(const QString& path)
{
    if (path == m_folder) {
        // The folder itself went away (the system drops its watch) or its files changed.
        if (!IsWatching() || !QFileInfo(m_folder).isDir()) {
            m_watcher.removePath(m_folder);
            m_lookAgain.start();
        }
        Gather();
        return;
    }
    // The parent changed: perhaps the folder was made again. Changes to its other
    // entries (a data file saved beside the folder) are none of ours.
    if (WatchFolder())
        Gather();
}

bool FolderWatcher::WatchFolder()
{
    if (IsWatching())
        return false;
    if (!QFileInfo(m_folder).isDir() || !m_watcher.addPath(m_folder)) {
        m_lookAgain.start();
        return false;
    }
    m_lookAgain.stop();
    return true;
}

void FolderWatcher::WatchParent()
{
    if (m_parent != m_folder && !m_watcher.directories().contains(m_parent) && QFileInfo(m_parent).isDir())
        m_watcher.addPath(m_parent);
}

void FolderWatcher::Gather()
{
    // Each change puts the signal off until the folder is quiet, but never past
    // the longest wait after the first one.
    m_quiet.start();
    if (!m_longest.isActive())
        m_longest.start();
}

void FolderWatcher::Tell()
{
    m_quiet.stop();
    m_longest.stop();
    emit changed();
}
