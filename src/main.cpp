// Pelmora: a personal contact book that lives in the system tray.
#include "app/mainframe.h"
#include "app/muttquery.h"
#include "app/pelmoraapp.h"

#include <QApplication>
#include <cstdio>
#include <string_view>
#include <vector>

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
    // A mail program's address query answers on standard output, with no display.
    int queryStatus = 0;
    if (muttquery::RunFromArguments(std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc), queryStatus))
        return queryStatus;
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
