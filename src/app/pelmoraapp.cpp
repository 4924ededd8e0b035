#include "app/pelmoraapp.h"

#include "app/aboutdlg.h"
#include "app/mainframe.h"
#include "model/pelmoradoc.h"
#include "platform/icons.h"
#include "platform/messagebox.h"
#include "platform/recentfilelist.h"
#include "res/resource.h"
#include "res/strings.h"
#include "view/pelmoraview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CPelmoraApp::CPelmoraApp()
{
    res::InitResources();
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CPelmoraApp::~CPelmoraApp()
{
    // The frame owns the view widget; the document outlives both.
    m_frame.reset();
}

bool CPelmoraApp::InitInstance(const QStringList& arguments)
{
    msgbox::SetCaption(QString::fromUtf8(res::String(IDS_APP_TITLE).data()));
    recentfiles::Load();

    m_hIcon = icons::Bundled(QStringLiteral("pelmora"));
    if (m_hIcon.isNull()) {
        msgbox::Show(QStringLiteral("Unable to load pelmora icon."));
        return false;
    }

    const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(kDataFileName));
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            msgbox::Show(QStringLiteral("Unable to create %1.\n%2").arg(path, file.errorString()), msgbox::MB_ICONERROR);
            return false;
        }
    }

    m_document = std::make_unique<CPelmoraDoc>();
    m_view = new CPelmoraView;
    auto* view = m_view;
    m_document->AddView(view);
    const bool startInTray = arguments.join(QLatin1Char(' ')).contains(QStringLiteral("/tray"));
    m_frame = std::make_unique<CMainFrame>(*m_document, view, view, this, startInTray);

    QString error;
    if (!m_document->OnOpenDocument(path, &error)) {
        msgbox::Show(QStringLiteral("Cannot open %1.\n%2").arg(path, error), msgbox::MB_ICONERROR);
        m_frame.reset();
        return false;
    }
    recentfiles::Add(path);
    view->OnInitialUpdate();

    m_frame->show();
    return true;
}

void CPelmoraApp::OnAppAbout()
{
    CAboutDlg dialog(m_frame.get());
    dialog.exec();
}
