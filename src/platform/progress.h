#pragma once
// Progress: a progress dialog for long work done on the user-interface thread. It
// appears only once the work has taken half a second, keeps the window painted
// and responsive while it runs, and offers Cancel. Tests answer through a hook.

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

class Progress final {
public:
    // total: the amount Update counts towards (bytes, records).
    Progress(QWidget* parent, const QString& label, qint64 total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Reports how far the work is; false once the user has cancelled.
    bool Update(qint64 done);
    // Whether an Update now would do more than answer whether the user cancelled
    // (so that the caller measures how far it is only then), and that answer.
    bool Due() const;
    bool Cancelled() const;

    static constexpr int kShowAfterMs = 500;
    static constexpr int kUpdateEveryMs = 50;

    // While a hook is set it is asked instead of a dialog: false cancels.
    using Hook = std::function<bool(qint64 done, qint64 total)>;
    static void SetTestHook(Hook hook);

private:
    QWidget* m_parent;
    QString m_label;
    qint64 m_total;
    QElapsedTimer m_started;
    QElapsedTimer m_sinceUpdate;
    std::unique_ptr<QProgressDialog> m_dialog;
};
