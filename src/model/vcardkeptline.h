#pragma once
// A line of a sync card that the merge keeps in its place with the contact's new
// value: its group, name and parameters stay as the card wrote them, and only
// the value is written anew (as plain UTF-8 text of a card of version 3.0 or
// 4.0). Standard C++ only.

#include "model/person.h"
#include "model/vcardreader.h"
#include "model/vcardwriter.h"

#include <string>
#include <string_view>

namespace vcardkeptline {

// What the card's line held and what the contact holds now.
struct Rewrite {
    std::string_view lineBytes;              // the line as the card has it (folds and line break)
    const VCardReader::Property& property;   // the line as read
    int version;                             // 21, 30 or 40: the card's version before the merge
    const vcardwriter::Line& contactLine;    // the writer's line for the same fields
    const CPerson& before;                   // the fields as the card held them (card form)
    const CPerson& after;                    // the contact's fields (card form)
};

// The unfolded content line, or empty when the card's line has no head to keep.
std::string Rewritten(const Rewrite& rewrite);

// head with the parameters that describe how the old value was encoded
// (ENCODING, CHARSET, a bare QUOTED-PRINTABLE or BASE64) left out, and, from a
// card of version 2.1, its bare types written as one TYPE= list: what a card of
// version 3.0 says of a value written anew as plain text. dropValue also leaves
// out VALUE=.
std::string PlainTextHead(std::string_view head, bool fromVersion21, bool dropValue);

} // namespace vcardkeptline
