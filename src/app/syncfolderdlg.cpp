#include "app/syncfolderdlg.h"

#include "platform/filedialog.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CSyncFolderDlg::CSyncFolderDlg(const QString& folder, QWidget* parent)
    : QDialog(parent),
      m_keep(new QCheckBox(tr("&Keep the contacts in step with this folder:"), this)),
      m_folder(new QLineEdit(folder, this)),
      m_browse(new QPushButton(tr("&Browse..."), this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("SyncFolder"));
    setWindowTitle(tr("Sync Folder"));
    m_keep->setObjectName(QStringLiteral("keep"));
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setAccessibleName(tr("Sync folder"));
    m_browse->setObjectName(QStringLiteral("browse"));
    m_keep->setChecked(!folder.isEmpty());

    auto* about = new QLabel(tr("Each contact is kept there as a vCard file of its own, and changes made to "
                                "those files (by a sync tool such as vdirsyncer) come back into Pelmora."),
                             this);
    about->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_keep, 0, 0, 1, 2);
    layout->addWidget(m_folder, 1, 0);
    layout->addWidget(m_browse, 1, 1);
    layout->addWidget(about, 2, 0, 1, 2);
    layout->addWidget(m_buttons, 3, 0, 1, 2);
    layout->setColumnMinimumWidth(0, 320);

    connect(m_keep, &QCheckBox::toggled, this, &CSyncFolderDlg::UpdateControls);
    connect(m_folder, &QLineEdit::textChanged, this, &CSyncFolderDlg::UpdateControls);
    connect(m_browse, &QPushButton::clicked, this, &CSyncFolderDlg::Browse);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CSyncFolderDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CSyncFolderDlg::reject);
    UpdateControls();
}

QString CSyncFolderDlg::AbsoluteFolder(const QString& typed)
{
    QString path = typed.trimmed();
    if (path.isEmpty())
        return {};
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString CSyncFolderDlg::Folder() const
{
    return m_keep->isChecked() ? AbsoluteFolder(m_folder->text()) : QString();
}

std::optional<QString> CSyncFolderDlg::Ask(QWidget* parent, const QString& folder)
{
    CSyncFolderDlg dialog(folder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Folder();
}

void CSyncFolderDlg::UpdateControls()
{
    const bool keep = m_keep->isChecked();
    m_folder->setEnabled(keep);
    m_browse->setEnabled(keep);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!keep || !m_folder->text().trimmed().isEmpty());
}

void CSyncFolderDlg::Browse()
{
    const QString start = AbsoluteFolder(m_folder->text());
    if (const auto chosen = filedialog::GetExistingFolder(this, start.isEmpty() ? QDir::homePath() : start))
        m_folder->setText(QDir::toNativeSeparators(*chosen));
}

void CSyncFolderDlg::accept()
{
    const QString folder = Folder();
    if (!folder.isEmpty()) {
        const QFileInfo info(folder);
        if (info.exists() && !info.isDir()) {
            msgbox::Show(tr("%1 is a file, not a folder.").arg(folder), msgbox::MB_ICONWARNING, this);
            return;
        }
        if (!info.exists()) {
            const int answer = msgbox::Show(tr("The folder %1 does not exist. Make it?").arg(folder),
                                            msgbox::MB_YESNO | msgbox::MB_ICONQUESTION, this);
            if (answer != msgbox::IDYES)
                return;
            if (!QDir().mkpath(folder)) {
                msgbox::Show(tr("The folder %1 could not be made.").arg(folder), msgbox::MB_ICONWARNING, this);
                return;
            }
        }
    }
    QDialog::accept();
}
