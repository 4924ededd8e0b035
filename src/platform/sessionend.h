#pragma once
// SessionEnd: one signal for every way the session asks the program to end, so
// that it can close the way Exit does: SIGTERM, SIGHUP and the session manager's
// request to save. One object at a time; it restores the previous signal handlers.

#include <QObject>
#include <csignal>

class QSessionManager;
class QSocketNotifier;

class SessionEnd final : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;
    Q_DISABLE_COPY_MOVE(SessionEnd)

    // False when the signal handlers could not be installed (another object has them).
    bool IsWatchingSignals() const { return m_notifier != nullptr; }

signals:
    void endRequested();

private:
    void OnSignalByte();

    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousHup {};
};
