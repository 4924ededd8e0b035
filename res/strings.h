#pragma once
// The program's string table: texts by resource id, byte for byte (UTF-8).

#include <QString>
#include <string_view>

namespace res {

// The text of string resource id, or an empty view when the table has none.
std::string_view String(int id);

// The first or second line of a command's string ("status text\ntooltip").
std::string_view StatusText(int id);
std::string_view TooltipText(int id);

// The same texts in the user's language (the loaded translations), as shown.
QString Text(int id);
QString StatusTip(int id);
QString ToolTip(int id);
// source translated in context ("Strings", "Menus"); source itself without a translation.
QString Translated(const char* context, std::string_view source);

} // namespace res

namespace res {
// Registers the bundled icons (the resource file lives in a static library).
void InitResources();
} // namespace res
