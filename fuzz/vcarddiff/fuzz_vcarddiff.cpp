// libFuzzer target: the differential check of the vCard reader. Every input is
// read by the baseline's reader and by the current one, for import (two
// windows, with a charset converter), card by card with the layout the sync
// merge uses, and through the merge itself; everything they tell must be equal.
//
// The rest of the input after its first byte is a file. When the first byte's
// low bit is set, the rest is also taken as a recipe, whose every byte picks a
// piece of vCard text, so that the inputs are dense with what the reader handles
// (folds, soft line breaks, quotes, groups, parameters, nested cards, stray line
// ends); the other bits pick the small window.
#include "diffoutcome.h"

#include "model/csvparser.h"
#include "vcardmergechecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Recipe bytes index this table, so its order and length are part of the input format: adding,
// removing or moving a piece changes what saved recipe inputs decode to. Bytes 0, 3, 25 and 13
// give the BEGIN line, VERSION:3.0, FN and a colon, the start of a 3.0 card.
constexpr std::string_view kPieces[] = {
    "BEGIN:VCARD\r\n", "END:VCARD\r\n", "VERSION:2.1\r\n", "VERSION:3.0\r\n", "VERSION:4.0\r\n",
    "\r\n", "\n", "\r", " ", "\t", "\r\n ", "\r\n\t", "=\r\n", ":", ";", ",", "=", "\"", ".", "\\", "\\n",
    "\\,", "\\;", "\\\\", "N", "FN", "EMAIL", "TEL", "ADR", "URL", "ORG", "TITLE", "NOTE", "NICKNAME",
    "LABEL", "UID", "BDAY", "PHOTO", "AGENT", "AGENT:\r\n", "X-ABLabel", "X-PELMORA-OFFICE", "X-FOO",
    "item1.", "ITEM1.", "item2.", "TYPE=", "type=", "home", "WORK", "cell", "fax", "pager", "pref",
    "PREF=1", "PREF=2", "VALUE=uri", "tel:", "ENCODING=QUOTED-PRINTABLE", "QUOTED-PRINTABLE", "ENCODING=b",
    "ENCODING=BASE64", "BASE64", "8BIT", "CHARSET=UTF-8", "CHARSET=ISO-8859-1", "CHARSET=WINDOWS-1252",
    "CHARSET=X-DIFF-UPPER", "CHARSET=X-DIFF-HIGH", "CHARSET=KOI8-R", "X-PELMORA-COMPOSED=TRUE", "=C3=BC",
    "=0D=0A", "=3D", "=E9", "\xC3\xA9", "\xE9", "\x80", "\xFF", "aGVsbG8=", "_$!<Mobile>!$_", "abc", "Lee",
    "1 Main St", "+39 06 1234", "a@b.example", ";;", ";;;", "\"home,work\"", "\xEF\xBB\xBF", "\0", "BEGIN:VCARD",
    "END:VCARD", "begin:vcard\r\n", "end:vcard\n", "GENDER:F\r\n", "KEY:x\r\n",
};
constexpr std::size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];

std::string FromRecipe(std::string_view recipe)
{
    std::string file;
    // The cast makes the choice independent of whether char is signed: byte 0xFF has to pick by
    // 255, not by a negative value turned into a huge unsigned one.
    for (char c : recipe)
        file += kPieces[static_cast<unsigned char>(c) % kPieceCount];
    return file;
}

// Makes bytes printable on one line of a report: an "a", a backslash and a line feed come out as
// a\x5C\x0A. The backslash is escaped too, so that an escape in the output cannot be mistaken for
// the same characters in the input. At most the first 400 bytes are shown.
std::string Shown(std::string_view bytes)
{
    std::string out;
    for (char c : bytes.substr(0, 400)) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

// Field ids run from 1 to kFieldCount inclusive. Empty fields are left out, so a contact without
// any gives an empty string.
std::string Shown(const CPerson& person)
{
    std::string out;
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        if (!person.Field(id).empty())
            out += std::to_string(id) + "=" + Shown(person.Field(id)) + " ";
    return out;
}

// Ends the process with abort, which libFuzzer records as a crash together with the input. Because
// it does not return, the code after a call may take what was compared as equal, as the loops
// below do with the list sizes.
[[noreturn]] void Differ(const char* what, const std::string& baseline, const std::string& current)
{
    std::fprintf(stderr, "vcarddiff: %s differs\n  baseline: %s\n  current:  %s\n", what, baseline.c_str(),
                 current.c_str());
    std::abort();
}

void ComparePersons(const char* what, const std::vector<CPerson>& a, const std::vector<CPerson>& b)
{
    if (a.size() != b.size())
        Differ(what, std::to_string(a.size()) + " contacts", std::to_string(b.size()) + " contacts");
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            Differ(what, Shown(a[i]), Shown(b[i]));
}

void CompareImport(const char* what, const vcarddiff::Import& a, const vcarddiff::Import& b)
{
    ComparePersons(what, a.persons, b.persons);
    // The report gives the list lengths only, so two equal numbers mean that a name or a count
    // inside the lists differs.
    if (a.skipped != b.skipped)
        Differ("skipped counts", std::to_string(a.skipped.size()), std::to_string(b.skipped.size()));
    // Equal numbers in this report mean that readError differs.
    if (a.bytesRead != b.bytesRead || a.readError != b.readError)
        Differ("bytes read", std::to_string(a.bytesRead), std::to_string(b.bytesRead));
}

void CompareProperty(const vcarddiff::PropertyOutcome& a, const vcarddiff::PropertyOutcome& b)
{
    if (a.group != b.group || a.name != b.name)
        Differ("property name", a.group + "." + a.name, b.group + "." + b.name);
    if (a.value != b.value)
        Differ("property value", Shown(a.value), Shown(b.value));
    if (a.params != b.params) {
        std::string pa, pb;
        for (const auto& [n, v] : a.params)
            pa += Shown(n) + "=" + Shown(v) + ";";
        for (const auto& [n, v] : b.params)
            pb += Shown(n) + "=" + Shown(v) + ";";
        Differ("property parameters", pa, pb);
    }
    if (a.text != b.text)
        Differ("property text", Shown(a.text), Shown(b.text));
    // Group, name, value, parameters and text are equal by now, so this catches the escaped
    // components, the name titles and the uri, preferred and composed marks.
    if (!(a == b))
        Differ("property components, titles or marks", a.name, b.name);
}

void CompareCards(const char* what, const std::vector<vcarddiff::CardOutcome>& a,
                  const std::vector<vcarddiff::CardOutcome>& b)
{
    if (a.size() != b.size())
        Differ(what, std::to_string(a.size()) + " cards", std::to_string(b.size()) + " cards");
    // Goes from the contact to the properties and then to the layout lines, so that a difference
    // is reported by its content where possible. The whole-card comparison at the end covers the
    // offsets, versions, UID and the other members not compared by themselves.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i].person == b[i].person))
            Differ("card read for the sync folder", Shown(a[i].person), Shown(b[i].person));
        if (a[i].properties.size() != b[i].properties.size())
            Differ("card properties", std::to_string(a[i].properties.size()), std::to_string(b[i].properties.size()));
        for (std::size_t p = 0; p < a[i].properties.size(); ++p)
            CompareProperty(a[i].properties[p], b[i].properties[p]);
        if (a[i].lines != b[i].lines)
            Differ("card layout lines", std::to_string(a[i].lines.size()), std::to_string(b[i].lines.size()));
        if (!(a[i] == b[i]))
            Differ("card layout", std::to_string(a[i].cardEnd) + " v" + std::to_string(a[i].version),
                   std::to_string(b[i].cardEnd) + " v" + std::to_string(b[i].version));
    }
}

void Compare(const vcarddiff::Outcome& a, const vcarddiff::Outcome& b)
{
    CompareImport("import", a.import, b.import);
    CompareImport("import through the small window", a.smallWindow, b.smallWindow);
    if (a.progress != b.progress)
        Differ("bytes read after each card", std::to_string(a.progress.size()), std::to_string(b.progress.size()));
    CompareCards("cards with layout", a.cards, b.cards);
    CompareCards("cards with layout through the small window", a.smallWindowCards, b.smallWindowCards);
    if (a.looksLikeVCard != b.looksLikeVCard)
        Differ("detection", a.looksLikeVCard ? "vCard" : "no", b.looksLikeVCard ? "vCard" : "no");
    if (a.sync.parsed != b.sync.parsed || !(a.sync.person == b.sync.person) || a.sync.uid != b.sync.uid)
        Differ("card read for sync", Shown(a.sync.person), Shown(b.sync.person));
    // Stops at the end of the shorter list, so that a merge both sides have is shown by its text.
    // A difference in the number of merges or in readsBack falls to the comparison after the loop.
    for (std::size_t i = 0; i < a.sync.merged.size() && i < b.sync.merged.size(); ++i)
        if (a.sync.merged[i] != b.sync.merged[i])
            Differ("merged card", Shown(a.sync.merged[i]), Shown(b.sync.merged[i]));
    if (!(a.sync == b.sync))
        Differ("merges", std::to_string(a.sync.merged.size()), std::to_string(b.sync.merged.size()));
    // Catches a member of Outcome that has no comparison of its own above.
    if (!(a == b))
        Differ("outcome", "", "");
}

// The file is held as a view, so its bytes must stay alive for the whole call. The temporary from
// FromRecipe does, since it lives to the end of the calling statement.
void Check(std::string_view file, std::size_t window)
{
    vcarddiff::Input input;
    input.file = file;
    input.window = window;
    // The contact is made from bytes that are also part of the card: of a 10-byte file, bytes 5 to
    // 9 make the contact and byte 0 becomes pick.
    input.made = vcardmergechecks::ContactFrom(file.substr(file.size() / 2));
    input.pick = file.empty() ? 0 : static_cast<unsigned char>(file[0]);
    Compare(vcarddiff::BaselineOutcome(input), vcarddiff::CurrentOutcome(input));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no first byte to read, and size - 1 would wrap round.
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The bits above the lowest add 0 to 12 to kMinWindow. A first byte of 29 gives 14 % 13 = 1,
    // so a window of kMinWindow + 1, and being odd it also runs the recipe.
    const std::size_t window = CsvInput::kMinWindow + (data[0] >> 1) % 13;
    Check(rest, window);
    if ((data[0] & 1) != 0)
        Check(FromRecipe(rest), window);
    return 0;
}
