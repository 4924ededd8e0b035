// Pelmora: a personal contact book that lives in the system tray.
#include "app/mainframe.h"
#include "app/pelmoraapp.h"

#include <QApplication>
#include <cstdio>

namespace {

// Qt aborts when it cannot reach a display; say so plainly instead.
bool DisplayReachable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    if (!DisplayReachable()) {
        std::fputs("Pelmora: no display could be opened (set DISPLAY or WAYLAND_DISPLAY).\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setQuitOnLastWindowClosed(false);

    CPelmoraApp app;
    if (!app.InitInstance(QApplication::arguments()))
        return app.HandedOverToRunningInstance() ? 0 : 1;
    QObject::connect(app.Frame(), &CMainFrame::closed, &application, &QApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
