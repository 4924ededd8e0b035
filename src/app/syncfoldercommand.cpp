#include "app/syncfoldercommand.h"

#include "app/syncfolderdlg.h"
#include "app/syncfoldersetting.h"
#include "platform/folderclaim.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QDir>

SyncFolderCommand::SyncFolderCommand(DataFile dataFile, FolderChanged changed)
    : m_dataFile(std::move(dataFile)), m_changed(std::move(changed))
{
}

QString SyncFolderCommand::Folder() const { return syncfoldersetting::Folder(m_dataFile()); }

QString SyncFolderCommand::RefusalText(const QString& folder, const QString& holder)
{
    return QCoreApplication::translate("SyncFolderCommand",
                                       "The folder %1 already keeps the contacts of %2 in step. One folder can be "
                                       "the sync folder of one contact file only: please choose another folder.")
        .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(holder));
}

void SyncFolderCommand::Choose(QWidget* parent)
{
    if (const auto folder = CSyncFolderDlg::Ask(parent, Folder()))
        Apply(*folder, parent);
}

bool SyncFolderCommand::Apply(const QString& folder, QWidget* parent)
{
    const QString dataFile = m_dataFile();
    const QString old = Folder();
    if (folder == old)
        return true;
    if (!folder.isEmpty()) {
        // The sync claims the folder when it starts; here it is only asked whether it may.
        const folderclaim::Claim claim = folderclaim::Test(folder, dataFile);
        if (claim.outcome == folderclaim::Claim::Outcome::Refused) {
            msgbox::Show(RefusalText(folder, claim.holder), msgbox::MB_ICONWARNING, parent);
            return false;
        }
        if (claim.outcome == folderclaim::Claim::Outcome::Failed) {
            msgbox::Show(QCoreApplication::translate("SyncFolderCommand", "The folder %1 cannot be the sync folder:\n%2")
                             .arg(QDir::toNativeSeparators(folder), claim.error),
                         msgbox::MB_ICONWARNING, parent);
            return false;
        }
    }
    // The cards stay in the folder given up. Turned off, its marker stays and says
    // so: turned on again, the sync knows the folder it left and goes on there;
    // another data file may take it meanwhile. Given up for another folder, the
    // marker goes.
    if (!old.isEmpty() && folder.isEmpty())
        folderclaim::Suspend(old, dataFile);
    else if (!old.isEmpty())
        folderclaim::Release(old, dataFile);
    syncfoldersetting::SetFolder(dataFile, folder);
    if (m_changed)
        m_changed(folder);
    return true;
}
