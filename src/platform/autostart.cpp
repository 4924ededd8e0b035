/*
 * Builds, writes and removes a desktop entry that starts a program at login. Text passes through
 * two layers on its way into the Exec value: each argument is quoted for the launcher, then the
 * joined line is escaped like the entry's other strings. SplitExecLine undoes the layers in the
 * opposite order. Write and Remove report failure through *error, which must point to a string.
 */
#include "platform/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace autostart {
namespace {

bool NeedsQuotes(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes to exist at all: bare, it would vanish between two
    // separators.
    if (argument.isEmpty())
        return true;
    for (QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}

QString QuoteArgument(const QString& argument)
{
    QString quoted = argument;
    // A launcher reads '%' as the start of a field code, inside quotes or out, so it is doubled
    // before the choice of quoting: 50% becomes 50%%.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!NeedsQuotes(argument))
        return quoted;
    QString result = QStringLiteral("\"");
    for (QChar c : quoted) {
        // These four characters keep a special meaning inside double quotes; the other reserved
        // ones are covered by the quotes alone.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            result += QLatin1Char('\\');
        result += c;
    }
    return result + QLatin1Char('"');
}

// The escapes of a desktop entry's string values: \s \n \t \r \\.
QString EscapeStringValue(const QString& value)
{
    QString result;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': result += QStringLiteral("\\\\"); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        default: result += c;
        }
    }
    return result;
}

QString UnescapeStringValue(const QString& value)
{
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case 's': result += QLatin1Char(' '); break;
        case 'n': result += QLatin1Char('\n'); break;
        case 't': result += QLatin1Char('\t'); break;
        case 'r': result += QLatin1Char('\r'); break;
        // Takes care of the doubled backslash; an unknown escape loses its backslash and keeps its
        // character.
        default: result += value[i];
        }
    }
    return result;
}

QString ConfigHome()
{
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative base directory counts as unset, as the XDG rules demand.
    if (base.isEmpty() || QDir::isRelativePath(base))
        return QDir::homePath() + QStringLiteral("/.config");
    return base;
}

} // namespace

QString EntryPath(const QString& fileName)
{
    return ConfigHome() + QStringLiteral("/autostart/") + fileName;
}

QString ExecLine(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << QuoteArgument(argument);
    // Escaping comes last, so it also doubles the backslashes that quoting added: a$b is quoted as
    // "a\$b" and stored as "a\\$b".
    return EscapeStringValue(quoted.join(QLatin1Char(' ')));
}

QStringList SplitExecLine(const QString& exec)
{
    const QString line = UnescapeStringValue(exec);
    QStringList arguments;
    QString current;
    // Tells an empty argument from no argument: "" sets it without adding to current, while
    // several spaces in a row leave it false and yield nothing.
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < line.size())
                current += line[++i];
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    // Doubled percent signs are folded only after splitting, once per finished argument.
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

bool Write(const QString& path, const Entry& entry, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QCoreApplication::translate("Autostart", "Unable to create %1.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // One arg() call fills all four places in a single pass, so a "%1" inside a name or command is
    // not taken for a placeholder.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Comment=%2\n"
                                        "Icon=%3\n"
                                        "Exec=%4\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(EscapeStringValue(entry.name), EscapeStringValue(entry.comment),
                                  EscapeStringValue(entry.icon), ExecLine(entry.command));
    // The result needs no check here: QSaveFile remembers a failed write and commit() then fails,
    // leaving an existing file at path untouched.
    file.write(text.toUtf8());
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool Remove(const QString& path, QString* error)
{
    QFile file(path);
    // A file that does not exist counts as success, so removing twice is harmless.
    if (!file.exists() || file.remove())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace autostart
