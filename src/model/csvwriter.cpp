#include "model/csvwriter.h"

#include "model/csvparser.h"
#include "model/utf8text.h"

namespace csvwriter {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRecordEnd = "\r\n";

// A field is quoted when it holds a separator, a quote or a line break; quotes
// inside are doubled.
void AppendField(std::string_view text, std::string& out)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

std::string Write(std::span<const CPerson> persons)
{
    std::string out(kByteOrderMark);
    for (int id = 1; id <= CPerson::kFieldCount; ++id) {
        if (id > 1)
            out += ',';
        AppendField(CsvParser::HeaderNameOf(id), out);
    }
    out += kRecordEnd;
    for (const CPerson& person : persons) {
        for (int id = 1; id <= CPerson::kFieldCount; ++id) {
            if (id > 1)
                out += ',';
            AppendField(utf8text::FromText(person.Field(id)), out);
        }
        out += kRecordEnd;
    }
    return out;
}

} // namespace csvwriter
