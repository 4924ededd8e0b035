#pragma once
// The desktop's autostart entry of the program (XDG autostart): a desktop entry in
// $XDG_CONFIG_HOME/autostart that the session starts at login.

#include <QString>
#include <QStringList>

namespace autostart {

// $XDG_CONFIG_HOME/autostart/<fileName>, or ~/.config/autostart/<fileName>.
QString EntryPath(const QString& fileName);

// One Exec= value from an argument list: each argument quoted by the desktop-entry
// rules when it holds a reserved character, '%' doubled, then escaped as a string
// value, so that a launcher splits it back into exactly these arguments.
QString ExecLine(const QStringList& arguments);

// The inverse of ExecLine for what ExecLine writes (used to check round trips).
QStringList SplitExecLine(const QString& exec);

struct Entry {
    QString name;
    QString comment;
    QString icon;
    QStringList command;
};

// Writes the entry atomically; false with *error set when it cannot.
bool Write(const QString& path, const Entry& entry, QString* error);
// Removes the entry; true when it is gone afterwards.
bool Remove(const QString& path, QString* error);

} // namespace autostart
