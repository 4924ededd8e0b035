#pragma once
// Cards of the sync folder read and rewritten in place. ReadForSync places a card
// as the import does but keeps what has no field in the card (nothing goes to
// the notes); Merge rewrites the values of the contact's fields that changed and
// keeps every other line of the card byte for byte (further e-mails, BDAY, PHOTO,
// X- lines, groups and their labels, and the contact's own unchanged lines).
// Standard C++ only.

#include "model/person.h"

#include <string>
#include <string_view>

namespace vcardmerge {

struct SyncCard {
    bool parsed = false; // false: no card in the bytes (nothing else is set)
    CPerson person;      // the fields, placed as the import places them
    std::string uid;     // the card's UID as written (unescaped), empty when it has none
};

// The first card of bytes, with its UID.
SyncCard ReadForSync(std::string_view bytes);

// The card to write for person: existing (the file's bytes; empty for a new
// file) with the lines that hold the contact's fields and the UID brought in
// line with person and uid, everything else kept as it stands, text before and
// after the card too. A line whose fields still have a value keeps its place,
// group, name and parameters, and only a changed value is written anew; a line
// whose fields became empty goes; a field the card has no line for gets the
// writer's line after the last line that held a field. Version 2.1 becomes 3.0,
// 4.0 stays. An empty existing card gives a fresh vCard 3.0 card, the export's.
// Merging the result again changes nothing, and a card never grows from merging
// it again.
//
// ReadForSync of the result gives person back, with one exception: where person
// leaves a field empty and the card holds a further value of that kind (a
// second e-mail address), that value fills the field on the next read, as on
// any other reader (see ReadsBackAs).
std::string Merge(std::string_view existing, const CPerson& person, std::string_view uid);

// Whether card reads back (ReadForSync) as exactly person.
bool ReadsBackAs(std::string_view card, const CPerson& person);

} // namespace vcardmerge
