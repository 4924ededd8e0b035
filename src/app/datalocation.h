#pragma once
// Where the data file lives: the working directory by default, the user's data
// directory with --user-data, or a directory named on the command line.

#include "app/commandline.h"

#include <QString>

namespace datalocation {

// $XDG_DATA_HOME/Pelmora, or ~/.local/share/Pelmora when XDG_DATA_HOME is unset,
// empty or relative (XDG ignores relative values of these variables).
QString UserDataDirectory();

// The absolute directory that holds the data file for options. Directories the
// program chooses or is told to use are created when missing, readable by the
// user alone (0700). Empty, with *error set, when the directory cannot be made.
QString DataDirectory(const StartOptions& options, QString* error);

// The same directory, only named: nothing is created (for readers that never write).
QString DataDirectoryPath(const StartOptions& options);

} // namespace datalocation
