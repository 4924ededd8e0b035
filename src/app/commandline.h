#pragma once
// The program's command line: where the data file lives, whether to start in the
// tray, and the informational options that answer and end without a window.

#include <QString>
#include <QStringList>

struct StartOptions {
    enum class DataLocation {
        WorkingDirectory, // Pelmora.dat in the directory the program was started in
        UserData,         // $XDG_DATA_HOME/Pelmora (--user-data)
        Directory,        // the directory given with --data-dir
    };

    DataLocation location = DataLocation::WorkingDirectory;
    QString dataDirectory;   // with DataLocation::Directory
    bool startInTray = false;
    bool showHelp = false;
    bool showVersion = false;
    QString error;           // not empty: the command line cannot be used

    bool HasError() const { return !error.isEmpty(); }
};

// Parses arguments as the program received them (the first is the program itself).
// "/tray" anywhere in an argument, case-sensitive, starts hidden in the tray, as does
// --tray; the path given to --data-dir is a value, not a switch, and is not searched.
StartOptions ParseCommandLine(const QStringList& arguments);

// The usage text printed by --help and after a command-line error.
QString UsageText();

// "Pelmora <version>", as --version prints it.
QString VersionText();
