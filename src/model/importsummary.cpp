/*
 * Words an import's outcome as one untranslated line, adding the skipped names only when there are
 * some.
 */
#include "model/importsummary.h"

std::string ImportSummary::Text(std::string_view fileName) const
{
    constexpr std::size_t kNamed = 5;
    std::string text = "Imported " + std::to_string(imported) + " contacts from ";
    text.append(fileName);
    if (notImported.empty())
        return text;
    text += "; not imported: ";
    for (std::size_t i = 0; i < notImported.size() && i < kNamed; ++i) {
        if (i > 0)
            text += ", ";
        text += notImported[i];
    }
    // With 7 names, five are listed and " and 2 more" follows.
    if (notImported.size() > kNamed)
        text += " and " + std::to_string(notImported.size() - kNamed) + " more";
    return text;
}
