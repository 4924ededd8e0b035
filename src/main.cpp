// Pelmora: a personal contact book that lives in the system tray.
#include "app/commandline.h"
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "app/translations.h"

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

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char** argv)
{
    // The informational options and command-line errors need no display.
    const StartOptions options = ParseCommandLine(Arguments(argc, argv));
    if (options.HasError()) {
        Print(stderr, QStringLiteral("pelmora: %1\n").arg(options.error));
        Print(stderr, UsageText());
        return 2;
    }
    if (options.showHelp) {
        Print(stdout, UsageText());
        return 0;
    }
    if (options.showVersion) {
        Print(stdout, VersionText() + QLatin1Char('\n'));
        return 0;
    }
    if (!DisplayReachable()) {
        std::fputs("Pelmora: no display could be opened (set DISPLAY or WAYLAND_DISPLAY).\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
    translations::Install();
    // Ties the windows to the installed desktop entry (taskbar icon, app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarnwick.Pelmora"));
    QApplication::setQuitOnLastWindowClosed(false);

    CPelmoraApp app;
    if (!app.InitWithOptions(options))
        return app.HandedOverToRunningInstance() ? 0 : 1;
    QObject::connect(app.Frame(), &CMainFrame::closed, &application, &QApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
