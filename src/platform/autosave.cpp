#include "platform/autosave.h"

#include "platform/messagebox.h"

AutoSave::AutoSave(Document& document, std::chrono::milliseconds delay, QObject* parent)
    : QObject(parent), m_document(document), m_delay(delay)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AutoSave::SaveNow);
    m_document.SetChangeListener([this](Document::Change change) { OnChange(change); });
}

AutoSave::~AutoSave() { m_document.SetChangeListener({}); }

void AutoSave::OnChange(Document::Change change)
{
    if (change == Document::Change::Bulk) {
        m_timer.start(0);
        return;
    }
    // The delay runs from the first unsaved change: a steady stream of changes
    // does not put the save off for ever.
    if (!m_timer.isActive())
        m_timer.start(m_delay);
}

void AutoSave::SaveNow()
{
    if (!m_document.IsModified())
        return;
    if (!m_document.CanSaveInPlace()) {
        ReportFailure(tr("The file is read-only or no longer exists."));
        return;
    }
    QString why;
    if (m_document.OnSaveDocument(m_document.GetPathName(), &why)) {
        m_failureReported = false;
        return;
    }
    ReportFailure(why);
}

void AutoSave::ReportFailure(const QString& why)
{
    const QString path = m_document.GetPathName();
    if (m_failureReported) {
        if (m_status)
            m_status(tr("Your changes could not be saved to %1: %2").arg(path, why.simplified()));
        return;
    }
    // Set before the box is shown: saves that fail while it is open report quietly.
    m_failureReported = true;
    msgbox::Show(tr("Your changes could not be saved to %1:\n%2\n\n"
                    "They are kept in memory; the next change tries again.")
                     .arg(path, why),
                 msgbox::MB_ICONWARNING);
}
