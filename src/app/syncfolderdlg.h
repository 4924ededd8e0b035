#pragma once
// CSyncFolderDlg: File > Sync Folder: whether the contacts are kept in step with a
// folder of vCard files (one per contact, which a sync tool carries to a server),
// and which folder.

#include <QDialog>
#include <optional>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;

class CSyncFolderDlg final : public QDialog {
    Q_OBJECT
public:
    // folder: the folder chosen so far (empty: none).
    explicit CSyncFolderDlg(const QString& folder, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(CSyncFolderDlg)

    // After OK: the folder chosen, absolute and clean; empty when the contacts are
    // kept in no folder.
    QString Folder() const;

    // Shows the dialog; the folder chosen (empty: none), or nothing when cancelled.
    static std::optional<QString> Ask(QWidget* parent, const QString& folder);

    // "~/Contacts" and relative paths as the user means them: absolute, clean.
    static QString AbsoluteFolder(const QString& typed);

    QCheckBox* m_keep = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QDialogButtonBox* m_buttons = nullptr;

protected:
    // OK takes a folder that exists (or is made now, when the user agrees).
    void accept() override;

private:
    void Browse();
    void UpdateControls();
};
