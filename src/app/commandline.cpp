/*
 * Turns the argument list into a StartOptions value and produces the usage and version texts.
 * Parsing and help share Describe, so an option added there is both accepted and listed. Nothing
 * here prints or exits: problems are returned in the error field, and the caller has to check it
 * before using the rest. Where a check fails, the function returns at once, leaving later fields
 * at their defaults.
 */
#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

const QString kTraySwitch = QStringLiteral("/tray");

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and exit.")};
    QCommandLineOption tray{QStringLiteral("tray"),
                            QStringLiteral("Start hidden in the system tray (as does /tray).")};
    QCommandLineOption userData{QStringLiteral("user-data"),
                                QStringLiteral("Keep the data file in $XDG_DATA_HOME/Pelmora "
                                               "(~/.local/share/Pelmora) instead of the current directory.")};
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("Keep the data file in <dir> instead of the current directory."),
                               QStringLiteral("dir")};
};

void Describe(QCommandLineParser& parser, const Options& options)
{
    parser.setApplicationDescription(QStringLiteral("Pelmora, a personal contact book."));
    // Makes -tray mean --tray; by default Qt would read it as the separate options t, r, a and y.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({options.help, options.version, options.tray, options.userData, options.dataDir});
    parser.addPositionalArgument(QStringLiteral("/tray"), QStringLiteral("Start hidden in the system tray."),
                                 QStringLiteral("[/tray]"));
}

} // namespace

StartOptions ParseCommandLine(const QStringList& arguments)
{
    StartOptions result;
    // QCommandLineParser skips the first argument as the program's own name.
    QStringList withProgram = arguments;
    if (withProgram.isEmpty())
        withProgram << QStringLiteral("pelmora");

    Options options;
    QCommandLineParser parser;
    Describe(parser, options);
    // parse() reports failure by its return value, whereas process() would print a message and end
    // the program.
    if (!parser.parse(withProgram)) {
        result.error = parser.errorText();
        return result;
    }
    // Set before the checks below, so a help request is still recorded when the data options
    // conflict.
    result.showHelp = parser.isSet(options.help);
    result.showVersion = parser.isSet(options.version);
    if (parser.isSet(options.userData) && parser.isSet(options.dataDir)) {
        result.error = QStringLiteral("--user-data and --data-dir cannot be used together.");
        return result;
    }
    if (parser.isSet(options.userData))
        result.location = StartOptions::DataLocation::UserData;
    if (parser.isSet(options.dataDir)) {
        result.location = StartOptions::DataLocation::Directory;
        result.dataDirectory = parser.value(options.dataDir);
        // Catches an empty value such as "--data-dir=", which the parser accepts as given.
        if (result.dataDirectory.isEmpty()) {
            result.error = QStringLiteral("--data-dir needs a directory.");
            return result;
        }
    }

    result.startInTray = parser.isSet(options.tray);
    // A substring test: "/tray" and "x/tray" both match, "/Tray" does not. An earlier match or
    // --tray stays in force.
    for (const QString& argument : parser.positionalArguments())
        result.startInTray = result.startInTray || argument.contains(kTraySwitch);
    return result;
}

QString UsageText()
{
    Options options;
    QCommandLineParser parser;
    Describe(parser, options);
    QString text = parser.helpText();
    // helpText() names the running executable, which is the test runner in tests.
    const int lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString firstLine = text.left(lineEnd);
    // With "Usage: ./runner [options] [/tray]" the marker is at 15, so the first 15 characters
    // become "Usage: pelmora" and the rest stays. If the marker is absent, the text is left as it
    // is.
    const int optionsAt = firstLine.indexOf(QLatin1String(" [options]"));
    if (optionsAt > 0)
        text.replace(0, optionsAt, QStringLiteral("Usage: pelmora"));
    return text;
}

QString VersionText()
{
    // Joined by literal concatenation, so PELMORA_VERSION has to be defined as a quoted string.
    return QStringLiteral("Pelmora " PELMORA_VERSION);
}
