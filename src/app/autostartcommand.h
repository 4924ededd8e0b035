#pragma once
// View > "Start at Login in the Tray": writes or removes the autostart entry that
// starts this program, on this instance's data file, hidden in the tray at login.

#include "app/commandline.h"

#include <QString>
#include <QStringList>

class QWidget;

class AutostartCommand final {
public:
    static constexpr const char* kEntryFileName = "org.tarnwick.Pelmora.desktop";

    // options and dataDirectory describe the running instance; program is the
    // command that starts it ("pelmora" when that is on PATH, else the absolute path).
    AutostartCommand(const StartOptions& options, const QString& dataDirectory,
                     const QString& program = ProgramCommand());

    bool IsOn() const;
    // Adds the entry when it is missing, removes it when it exists; a failure is
    // reported in a message box over parent.
    void Toggle(QWidget* parent);

    // The command the entry starts.
    QStringList Command() const;
    QString EntryPath() const;

    // "pelmora" when the executable found on PATH is this one, else this one's path.
    static QString ProgramCommand();

private:
    StartOptions m_options;
    QString m_dataDirectory;
    QString m_program;
};
