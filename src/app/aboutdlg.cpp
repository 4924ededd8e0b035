/*
 * Builds the About box: icon, version line, credit link and OK button above a read-only text. The
 * credit line and its target come from the settings, with built-in defaults, while the long text
 * comes from the string table. Everything is set up in the constructor, and the widgets are
 * children of the dialog, which deletes them. The two member pointers therefore do not own what
 * they point to.
 */
#include "app/aboutdlg.h"

#include "app/linklabel.h"
#include "platform/icons.h"
#include "platform/profilestore.h"
#include "res/resource.h"
#include "res/strings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAboutSection = QStringLiteral("About");

} // namespace

QString CAboutDlg::CreditText()
{
    return ProfileStore::Current().GetProfileString(kAboutSection, QStringLiteral("CreditText"),
                                                    QStringLiteral("Written by the Pelmora developers"));
}

QString CAboutDlg::CreditTarget()
{
    return ProfileStore::Current().GetProfileString(kAboutSection, QStringLiteral("CreditTarget"),
                                                    QStringLiteral("mailto:pelmora@example.org"));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    // Numeric ids serve as object names, so this dialog is found as "100" and the link as "1036".
    setObjectName(QString::number(IDD_ABOUTBOX));
    setWindowTitle(tr("About Pelmora"));

    auto* icon = new QLabel(this);
    icon->setPixmap(icons::Bundled(QStringLiteral("pelmora")).pixmap(32, 32));
    auto* version = new QLabel(tr("Pelmora Version %1").arg(QStringLiteral(PELMORA_VERSION)), this);
    m_wndLink = new CLinkLabel(CreditText(), this);
    m_wndLink->setObjectName(QString::number(IDC_LINK));
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    m_aboutText = new QPlainTextEdit(this);
    m_aboutText->setObjectName(QString::number(IDC_ABOUT_TEXT));
    m_aboutText->setReadOnly(true);
    // The string keeps its CR LF line breaks; the box shows them as lines.
    m_aboutText->setPlainText(res::Text(IDS_ABOUT_TEXT).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* top = new QGridLayout;
    // The icon spans both rows, beside the version and the credit link.
    top->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    top->addWidget(version, 0, 1);
    top->addWidget(m_wndLink, 1, 1, Qt::AlignLeft);
    top->addWidget(ok, 0, 2, Qt::AlignTop);
    top->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The stretch factor gives extra height to the text rather than to the row above it.
    layout->addWidget(m_aboutText, 1);
    // Binding the label makes it a link; then its mailto target. The program has no
    // cursor of its own, so the label keeps its standard hand cursor.
    m_wndLink->PreSubclassWindow();
    m_wndLink->SetTarget(CreditTarget());
    m_wndLink->SetHandCursor(nullptr);
    resize(420, 400);
    setCursor(Qt::ArrowCursor);
    ok->setFocus();
}
