/*
 * Opens link targets with the desktop's registered handler and reports the outcome as a number.
 * Open takes the scheme from the target, asks DefaultHandler for a desktop file id, gets that
 * entry's Exec line as arguments from HandlerCommand, puts the target in with ExpandFieldCodes and
 * starts the result through Run. OpenLink tries this first and falls back to the web-page handler
 * when the result is 32 or less. The two test hooks are shared static state that replaces the
 * lookup and the process start.
 */
#include "platform/shell.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

namespace shell {
namespace {

// The hook lives in a function static, so it exists whenever it is first asked for. An empty
// function means that the real start is used.
ProcessStarter& TestStarter()
{
    static ProcessStarter starter;
    return starter;
}

HandlerLookup& TestLookup()
{
    static HandlerLookup lookup;
    return lookup;
}

// Resolves program the way a launcher would and starts it without a shell, so
// that the error codes say why nothing started.
int StartDetached(const QString& program, const QStringList& arguments)
{
    // The hook sees the program name as given, before any path lookup, and its result is returned
    // unchanged, so it must give 0 for success as the real start does.
    if (TestStarter())
        return TestStarter()(program, arguments);
    if (program.isEmpty())
        return kFileNotFound;

    QString path;
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        // Tells a missing file from a missing folder: for /a/b/c the answer is kFileNotFound if
        // /a/b is a folder and kPathNotFound if it is not.
        if (!info.exists())
            return QFileInfo(info.absolutePath()).isDir() ? kFileNotFound : kPathNotFound;
        path = info.absoluteFilePath();
    } else {
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return kFileNotFound;
    }
    const QFileInfo info(path);
    // Folders usually carry the executable bit, so isExecutable alone would let one through.
    if (info.isDir() || !info.isExecutable())
        return kAccessDenied;
    return QProcess::startDetached(path, arguments) ? 0 : kFileNotFound;
}

QString QueryDefaultHandler(const QString& mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // This blocks the caller for up to five seconds. After a kill the second wait collects the
    // process, since destroying a QProcess that still runs would itself wait. A failed start or a
    // timeout gives an empty id, which reads as no handler.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit)
        return {};
    const QString output = QString::fromUtf8(query.readAllStandardOutput());
    return output.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// A desktop file id names a file in an applications directory, nothing more.
bool IsDesktopFileId(const QString& id)
{
    return id.endsWith(QLatin1String(".desktop")) && !id.contains(QLatin1Char('/'))
        && !id.startsWith(QLatin1Char('.'));
}

// The string-level escapes of a desktop entry value (\s \n \t \r \\); any other
// backslash is left for the Exec quoting rules.
QString UnescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        // Both characters are kept, because SplitCommandLine has its own use for the backslash: \"
        // must reach it whole to mean a literal quote.
        default: out += QLatin1Char('\\'); out += next; break;
        }
    }
    return out;
}

std::optional<QString> ReadExecLine(const QString& desktopFile)
{
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    bool inMainGroup = false;
    static const QRegularExpression execKey(QStringLiteral("^Exec\\s*=\\s*(.*)$"));
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('['))) {
            // A desktop file can hold further groups, such as actions, with Exec keys of their
            // own; those must not be taken for the main command.
            inMainGroup = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const QRegularExpressionMatch match = execKey.match(line);
        if (match.hasMatch())
            return UnescapeValue(match.captured(1));
    }
    return std::nullopt;
}

bool IsFileCode(QChar c)
{
    return c == QLatin1Char('f') || c == QLatin1Char('F') || c == QLatin1Char('u') || c == QLatin1Char('U');
}

// One argument with its field codes worked out: the text before the first file
// code (or all of it when there is none), and the text after that code.
struct ExpandedArgument {
    QString before;
    bool hasFileCode = false;
    QString after;
    bool onlyCodes = false;  // the argument was made of removable codes alone
};

// Text goes to before until the first file code, then to after: "--url=%u.x" gives "--url=" and
// ".x". "%%" becomes a plain '%', and a '%' that ends the argument is kept.
ExpandedArgument ExpandArgument(const QString& argument)
{
    ExpandedArgument result;
    QString* out = &result.before;
    bool removedCode = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c != QLatin1Char('%') || i + 1 == argument.size()) {
            *out += c;
            continue;
        }
        const QChar code = argument.at(++i);
        if (code == QLatin1Char('%')) {
            *out += QLatin1Char('%');
        } else if (IsFileCode(code) && !result.hasFileCode) {
            result.hasFileCode = true;
            out = &result.after;
        } else {
            removedCode = true;  // %i %c %k, deprecated codes, and any later file code
        }
    }
    // Keeps an argument that is empty on purpose apart from one emptied by removing codes: "%i"
    // alone is to be dropped, while a quoted empty argument stays.
    result.onlyCodes = removedCode && !result.hasFileCode && result.before.isEmpty();
    return result;
}

} // namespace

void SetTestProcessStarter(ProcessStarter starter) { TestStarter() = std::move(starter); }
void SetTestHandlerLookup(HandlerLookup lookup) { TestLookup() = std::move(lookup); }

QString DefaultHandler(const QString& mimeType)
{
    // The id is checked whichever source it came from, so an empty or malformed answer ends up as
    // the empty string that callers test for.
    const QString id = TestLookup() ? TestLookup()(mimeType) : QueryDefaultHandler(mimeType);
    return IsDesktopFileId(id) ? id : QString();
}

std::optional<QStringList> SplitCommandLine(const QString& commandLine)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        // The next character is taken as it is, inside quotes and outside, so an escaped space
        // does not end the argument. A backslash at the very end falls through to the last branch
        // and is kept.
        if (c == QLatin1Char('\\') && i + 1 < commandLine.size()) {
            current += commandLine.at(++i);
            inArgument = true;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // Set on the quote itself, so that "" makes an empty argument instead of vanishing.
            inArgument = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // An unclosed quote makes the whole line invalid, unlike a blank line, which gives an empty
    // list; HandlerCommand refuses both.
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    return arguments;
}

std::optional<QStringList> HandlerCommand(const QString& desktopId)
{
    if (!IsDesktopFileId(desktopId))
        return std::nullopt;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QString> exec = ReadExecLine(path);
    if (!exec)
        return std::nullopt;
    std::optional<QStringList> command = SplitCommandLine(*exec);
    if (!command || command->isEmpty())
        return std::nullopt;
    return command;
}

// Keeps what comes before the first file code and drops the rest: browser, --new, %u, --last gives
// browser, --new. Without a file code the whole command stays, less its removable codes.
QStringList CutAtFileCode(const QStringList& command)
{
    QStringList result;
    for (const QString& argument : command) {
        const ExpandedArgument expanded = ExpandArgument(argument);
        if (expanded.hasFileCode) {
            if (!expanded.before.isEmpty())
                result.append(expanded.before);
            break;
        }
        if (!expanded.onlyCodes)
            result.append(expanded.before);
    }
    return result;
}

QStringList ExpandFieldCodes(const QStringList& command, const QString& target)
{
    QStringList result;
    bool targetPlaced = false;
    for (const QString& argument : command) {
        const ExpandedArgument expanded = ExpandArgument(argument);
        if (expanded.hasFileCode && !targetPlaced) {
            // The target joins an argument that is already split, so spaces or quotes in it cannot
            // make further arguments.
            result.append(expanded.before + target + expanded.after);
            targetPlaced = true;
        } else if (expanded.hasFileCode) {
            // The target goes in once; later arguments with a file code lose the code and are
            // dropped if nothing else is in them.
            const QString rest = expanded.before + expanded.after;
            if (!rest.isEmpty())
                result.append(rest);
        } else if (!expanded.onlyCodes) {
            result.append(expanded.before);
        }
    }
    // A command without a file code still has to receive the target, so it goes last.
    if (!targetPlaced)
        result.append(target);
    return result;
}

int Run(const QStringList& command)
{
    if (command.isEmpty())
        return kFileNotFound;
    const int error = StartDetached(command.front(), command.mid(1));
    // StartDetached uses 0 for success, while callers of Run expect kStarted, so the value is
    // translated here and errors pass unchanged.
    return error == 0 ? kStarted : error;
}

int Open(const QString& target)
{
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = schemePattern.match(target);
    // Without a scheme, as in "notes.txt", no handler can be asked for, and the target is not
    // tried as a local file.
    if (!match.hasMatch())
        return kFileNotFound;
    const QString scheme = match.captured(1).toLower();

    QString handler = DefaultHandler(QStringLiteral("x-scheme-handler/") + scheme);
    // Web links can do without a scheme handler of their own: the one for HTML pages stands in.
    // Other schemes end with kNoAssociation.
    if (handler.isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        handler = DefaultHandler(QStringLiteral("text/html"));
    if (handler.isEmpty())
        return kNoAssociation;

    const std::optional<QStringList> command = HandlerCommand(handler);
    if (!command)
        return kAssocIncomplete;
    return Run(ExpandFieldCodes(*command, target));
}

} // namespace shell

int OpenLink(const QString& target, int /*nShowCmd*/)
{
    const int result = shell::Open(target);
    // Results above 32 mean success, as with ShellExecute. From here on, the early exits return
    // this first error, so the caller learns why the normal way failed; once the fallback runs,
    // its own result counts.
    if (result > 32)
        return result;

    // Fallback: the web-page handler's own command, cut at its placeholder, with
    // the target appended as one argument of its own.
    const QString webPageHandler = shell::DefaultHandler(QStringLiteral("text/html"));
    if (webPageHandler.isEmpty())
        return result;
    const std::optional<QStringList> command = shell::HandlerCommand(webPageHandler);
    if (!command)
        return result;
    // A target that reads as an option would change what the browser does.
    if (target.isEmpty() || target.startsWith(QLatin1Char('-')))
        return result;
    QStringList run = shell::CutAtFileCode(*command);
    // With an empty command the appended target would come first, and Run would take it for the
    // program.
    if (run.isEmpty())
        return result;
    run.append(target);
    return shell::Run(run);
}

QString OpenErrorMessage(int code)
{
    // Only the codes the shell service can report here have a text of their own.
    switch (code) {
    case shell::kFileNotFound: return QCoreApplication::translate("shell", "The specified file was not found.");
    case shell::kPathNotFound: return QCoreApplication::translate("shell", "The specified path was not found.");
    case shell::kAccessDenied: return QCoreApplication::translate("shell", "The operating system denied\naccess to the specified file.");
    case shell::kAssocIncomplete: return QCoreApplication::translate("shell", "The filename association is\nincomplete or invalid.");
    case shell::kNoAssociation: return QCoreApplication::translate("shell", "There is no application associated\nwith the given filename extension.");
    default: return QCoreApplication::translate("shell", "Unknown Error (%1) occurred.").arg(code);
    }
}
