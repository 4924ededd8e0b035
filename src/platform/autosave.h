#pragma once
// AutoSave: keeps a document's changes on disk without being asked, so that a
// kill, a crash or a power loss costs at most the last moments. A change is saved
// through the document's own save a short delay after it (changes close together
// make one save); a bulk change is saved as soon as the event loop runs. Nothing
// is written while nothing has changed, and the file is never saved where saving
// would need a question (read-only or gone): that is left to the explicit save.
// A failing save is reported once with a message box, later ones in the status
// line; the next change tries again.

#include "platform/document.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class AutoSave final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDelay{2000};

    explicit AutoSave(Document& document, std::chrono::milliseconds delay = kDefaultDelay,
                      QObject* parent = nullptr);
    ~AutoSave() override;
    Q_DISABLE_COPY_MOVE(AutoSave)

    // Where failures after the first one are shown (the status bar).
    using StatusReporter = std::function<void(const QString& text)>;
    void SetStatusReporter(StatusReporter reporter) { m_status = std::move(reporter); }

    // Whether a save is waiting for its moment.
    bool IsPending() const { return m_timer.isActive(); }

private:
    void OnChange(Document::Change change);
    void SaveNow();
    void ReportFailure(const QString& why);

    Document& m_document;
    std::chrono::milliseconds m_delay;
    QTimer m_timer;
    bool m_failureReported = false;
    StatusReporter m_status;
};
