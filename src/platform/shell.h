#pragma once
// Shell: opens a link with the desktop's default handler for its scheme, reads a
// handler's command from its .desktop entry, and starts programs with an argument
// list (never through a command interpreter). Result codes follow the shell's
// open operation: above 32 is success, otherwise one of the codes below.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace shell {

// Result codes, as far as they apply on this desktop.
constexpr int kStarted = 42;             // any value above 32 means success
constexpr int kFileNotFound = 2;         // the program (or target) was not found
constexpr int kPathNotFound = 3;         // the program's directory does not exist
constexpr int kAccessDenied = 5;         // the program is not executable
constexpr int kAssocIncomplete = 27;     // a handler is named but its entry has no usable command
constexpr int kNoAssociation = 31;       // no handler for the target's scheme

// Opens target with the desktop's default handler for its scheme (for http and
// https, the web-page handler when the scheme has none of its own). The handler is
// started detached with the target as one argument of its own.
int Open(const QString& target);

// The desktop file id of the default handler for a MIME type
// ("x-scheme-handler/mailto", "text/html"), or empty when there is none.
QString DefaultHandler(const QString& mimeType);

// The Exec line of the .desktop entry desktopId, split into arguments; nothing when
// the entry cannot be found or has no well-formed Exec line.
std::optional<QStringList> HandlerCommand(const QString& desktopId);

// Splits a command line by the desktop-entry rules: arguments separated by blanks,
// double quotes group, a backslash escapes the next character. Nothing when a
// quote is left open.
std::optional<QStringList> SplitCommandLine(const QString& commandLine);

// The command cut at its first file or URL field code (%f %F %u %U), dropping that
// code and everything after it; other field codes are removed and "%%" becomes "%".
QStringList CutAtFileCode(const QStringList& command);

// The command with its first file or URL field code replaced by target (the target
// appended as its own argument when there is none); other field codes as above.
QStringList ExpandFieldCodes(const QStringList& command, const QString& target);

// Starts command[0] detached with the remaining arguments: kStarted, or an error code.
int Run(const QStringList& command);

// Test seams. A starter gets the program and its arguments and returns 0 when the
// program started, else an error code; a lookup answers DefaultHandler. An empty
// function restores the real one.
using ProcessStarter = std::function<int(const QString& program, const QStringList& arguments)>;
void SetTestProcessStarter(ProcessStarter starter);
using HandlerLookup = std::function<QString(const QString& mimeType)>;
void SetTestHandlerLookup(HandlerLookup lookup);

} // namespace shell

// Opening a "mailto:" or web target for the whole program, under the names its
// callers have always used (outside the namespace).

// Show commands handed to OpenLink, as its callers name them.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Opens target with the desktop's default handler, else with the web-page handler's
// command and the target as an argument of its own. Above 32 is success; otherwise
// one of the result codes OpenErrorMessage explains. Shows nothing itself. The show
// command cannot be passed on to another program on this desktop.
int OpenLink(const QString& target, int nShowCmd);

// The message for an OpenLink result code ("The specified file was not found." ...).
QString OpenErrorMessage(int code);
