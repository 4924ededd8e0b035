#pragma once
// SingleInstance: one running instance per data file. The first start on a file
// becomes its primary instance; a later start on the same file asks the primary
// to show itself and should then end. Starts on other files, or by other users,
// never meet.

#include <QObject>
#include <QString>

class QSocketNotifier;

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;
    Q_DISABLE_COPY_MOVE(SingleInstance)

    // True when this process is now the primary instance for dataFile (also when
    // the meeting point cannot be set up: a start is never refused for that).
    // False when another instance already is; it has been asked to show itself.
    bool TryBecomePrimary(const QString& dataFile);

    // The local socket both starts on dataFile meet at: a hash of the file's
    // canonical path and the user id, in the user's private runtime directory.
    static QString ServerName(const QString& dataFile);

signals:
    // Another start on the same data file asked this instance to show itself.
    void showRequested();

private:
    enum class ListenResult { Listening, InUse, Failed };
    ListenResult Listen(const QString& path);
    void OnIncomingConnection();

    int m_listenFd = -1;
    QString m_socketPath;
    QSocketNotifier* m_notifier = nullptr;
};
