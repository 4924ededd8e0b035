#include "platform/progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>

namespace {

Progress::Hook& TestHook()
{
    static Progress::Hook hook;
    return hook;
}

// The dialog counts in int; large totals are scaled down to per mille.
constexpr int kScale = 1000;

} // namespace

void Progress::SetTestHook(Hook hook) { TestHook() = std::move(hook); }

Progress::Progress(QWidget* parent, const QString& label, qint64 total)
    : m_parent(parent), m_label(label), m_total(std::max<qint64>(total, 1))
{
    m_started.start();
    m_sinceUpdate.start();
}

Progress::~Progress() = default;

bool Progress::Due() const { return TestHook() || m_sinceUpdate.elapsed() >= kUpdateEveryMs; }

bool Progress::Cancelled() const { return m_dialog && m_dialog->wasCanceled(); }

bool Progress::Update(qint64 done)
{
    if (TestHook())
        return TestHook()(done, m_total);
    // Painting and input are handled a few times a second, not at every call.
    if (!Due())
        return !Cancelled();
    m_sinceUpdate.restart();
    if (!m_dialog) {
        if (m_started.elapsed() < kShowAfterMs)
            return true;
        m_dialog = std::make_unique<QProgressDialog>(m_label, QApplication::translate("Progress", "Cancel"), 0,
                                                     kScale, m_parent);
        // Nothing else may run meanwhile (the tray menu's Exit included): the work
        // is on the stack below these events.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    m_dialog->setValue(static_cast<int>(std::clamp<qint64>(done * kScale / m_total, 0, kScale - 1)));
    QApplication::processEvents();
    return !Cancelled();
}
