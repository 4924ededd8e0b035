#pragma once
// settingsfile: the INI file behind the per-user settings, read and written by
// QSettings in a format that keeps every value's text exactly as it stands in the
// file. QSettings' own INI format reinterprets values (it drops double quotes and
// splits at commas) and writes that reading back at its next save, which garbles
// values the user wrote by hand; here the text after "=" is the value, and what a
// value means is decided by whoever reads it.

#include <QSettings>
#include <QString>
#include <QStringView>

namespace settingsfile {

// The format to construct QSettings with: INI sections and keys spelt as QSettings
// spells them (so files written before stay readable), each value held as the raw
// text of its line.
QSettings::Format Format();

// The text the program stores for value: QSettings' INI quoting, so that a file the
// program wrote reads back the same here and in QSettings' own INI format.
QString EncodeText(const QString& value);

// A text stored by EncodeText, or by QSettings' INI format, or written by hand:
// double quotes group and are dropped, backslash escapes are resolved, blanks
// around the value are dropped. A comma is an ordinary character.
QString DecodeText(QStringView stored);

} // namespace settingsfile
