// Start-up to a shown window: the program started as main() starts it, on the
// Pelmora.dat in the working directory, ending as soon as the window has painted
// once. Prints the time since the process began and its resident memory as one
// JSON line, then leaves without tearing down (the teardown is not start-up).
// bench/startup.sh runs it against abook on the same contacts.
// With PELMORA_BENCH_SCROLL set it then jumps to the last contact and pages back
// up (each step painted at once) and prints those times as a second line: the
// per-page cost should not grow with the number of contacts.

#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "gridlist/gridlistctrl.h"
#include "model/pelmoradoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The process's resident set in KiB, from /proc/self/status.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Milliseconds since the process started, from the kernel's start time.
double MillisecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 (starttime, clock ticks since boot) follows the ")" closing field 2.
    std::size_t pos = text.rfind(')');
    for (int field = 2; field < 22 && pos != std::string::npos; ++field)
        pos = text.find(' ', pos + 1);
    const double startTicks = std::stod(text.substr(pos + 1));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startTicks / ticksPerSecond) * 1000.0;
}

// Notices the first paint of anything inside the main window.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget* window) : m_window(window) {}
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == m_window)
                painted = true;
        }
        return false;
    }

private:
    QWidget* m_window;
};

// Jumps to the end of the list and pages back up, each step painted before the
// next, and prints the times.
void MeasureScrolling(QWidget* frame)
{
    auto* list = frame->findChild<CGridListCtrl*>();
    if (list == nullptr)
        return;
    QElapsedTimer timer;
    timer.start();
    list->EnsureVisible(list->GetItemCount() - 1, false);
    list->viewport()->repaint();
    const double toEnd = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int page = std::max(1, list->GetCountPerPage()) * list->GetItemHeight();
    double total = 0;
    double slowest = 0;
    int pages = 0;
    for (; pages < 20 && list->GetTopIndex() > 0; ++pages) {
        timer.restart();
        list->Scroll(QSize(0, -page));
        list->viewport()->repaint();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        total += ms;
        slowest = std::max(slowest, ms);
    }
    std::printf("{\"rows\": %d, \"ms_to_end\": %.2f, \"pages_up\": %d, \"ms_per_page_mean\": %.2f, "
                "\"ms_per_page_max\": %.2f}\n",
                list->GetItemCount(), toEnd, pages, pages ? total / pages : 0.0, slowest);
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setQuitOnLastWindowClosed(false);

    CPelmoraApp app;
    if (!app.InitInstance(QApplication::arguments())) {
        std::fputs("start-up failed\n", stderr);
        return 1;
    }
    FirstPaint watcher(app.Frame());
    application.installEventFilter(&watcher);
    const std::size_t contacts = app.Document()->m_arrPersons.size();
    // Every paint of one update pass is delivered before a zero timer fires.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!watcher.painted)
            return;
        const long rss = ResidentKiB();
        std::printf("{\"contacts\": %zu, \"ms_since_main\": %.1f, \"ms_since_process_start\": %.1f, "
                    "\"rss_kib\": %ld, \"rss_bytes_per_contact\": %.1f}\n",
                    contacts, static_cast<double>(sinceMain.nsecsElapsed()) / 1e6, MillisecondsSinceProcessStart(),
                    rss, contacts ? static_cast<double>(rss) * 1024.0 / static_cast<double>(contacts) : 0.0);
        if (std::getenv("PELMORA_BENCH_SCROLL") != nullptr)
            MeasureScrolling(app.Frame());
        std::fflush(stdout);
        _exit(0);
    });
    poll.start();
    return QApplication::exec();
}
