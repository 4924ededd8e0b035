#pragma once
// File > Sync Folder: asks which folder the contacts are kept in step with (or
// none), claims that folder for the data file (one folder, one data file),
// leaves the one given up (its marker says the sync is off, or is removed when
// another folder takes its place), and keeps the choice as the data file's setting.

#include <QString>
#include <functional>

class QWidget;

class SyncFolderCommand final {
public:
    // dataFile names the data file in use; changed hears of every new choice
    // (empty: none), after the setting holds it.
    using DataFile = std::function<QString()>;
    using FolderChanged = std::function<void(const QString& folder)>;
    SyncFolderCommand(DataFile dataFile, FolderChanged changed);

    // The folder the data file in use is kept in step with; empty when none.
    QString Folder() const;

    // Command ID_FILE_SYNC_FOLDER: the dialog, then Apply.
    void Choose(QWidget* parent);
    // Makes folder (empty: none) the data file's sync folder. False, and the
    // setting as it was, when the folder is another data file's (told in a message
    // box over parent).
    bool Apply(const QString& folder, QWidget* parent);

    // The message that refuses a folder another data file keeps.
    static QString RefusalText(const QString& folder, const QString& holder);

private:
    DataFile m_dataFile;
    FolderChanged m_changed;
};
