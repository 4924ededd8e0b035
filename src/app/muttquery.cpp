/*
 * Turns the bytes of a data file into a mail program's address list. Run checks and reads the
 * file, then passes its bytes to Answer, which loads the contacts in turn, keeps those that match
 * and have an address, and builds the text. Answer touches neither disk nor streams; Run prints
 * the result and derives the exit status from the number of lines.
 */
#include "app/muttquery.h"

#include "model/contactquery.h"
#include "platform/archive.h"
#include "model/pelmoradoc.h"
#include "model/person.h"
#include "model/personsummary.h"
#include "model/textfold.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace muttquery {

namespace {

// A field as one cell of a tab-separated line.
void AppendCell(std::string_view stored, std::string& out)
{
    const std::string text = textfold::ToUtf8(stored);
    for (char c : text) {
        // Plain char may be signed; without the cast the bytes of a multi-byte UTF-8 character,
        // 0x80 and up, could compare as negative and turn into blanks.
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7f ? ' ' : c;
    }
}

} // namespace

Result Answer(std::string_view dataFileBytes, std::string_view text)
{
    const ContactQuery query(text);
    Result result;
    std::string body;
    // One contact at a time, its strings reused: the collection is never held whole.
    CPerson person;
    auto ar = Archive::Loading(dataFileBytes);
    try {
        // An empty file, as the program creates at its first start, holds no count to read; it
        // means no contacts, not damage.
        const std::size_t count = dataFileBytes.empty() ? 0 : ar.ReadCount();
        for (std::size_t i = 0; i < count; ++i) {
            person.Load(ar);
            const std::string_view email = person.Field(CPerson::Email);
            if (email.empty() || !query.Matches(person))
                continue;
            AppendCell(email, body);
            body += '\t';
            AppendCell(personsummary::DisplayName(person), body);
            body += '\t';
            AppendCell(person.Field(CPerson::Company), body);
            body += '\n';
            ++result.lines;
        }
    } catch (const Archive::EndOfFile&) {
        // A contact's line is begun after its Load has finished, so body holds whole lines only.
        result.damaged = true;
    }
    // The count is known after the loop, which is why body is collected apart and the status line
    // put in front.
    result.answer = "Pelmora: " + std::to_string(result.lines) + " matches\n" + body;
    return result;
}

int Run(const std::string& path, std::string_view text, std::FILE* out, std::FILE* err)
{
    std::error_code failure;
    const auto status = std::filesystem::status(path, failure);
    if (failure || !std::filesystem::exists(status)) {
        std::fprintf(err, "Pelmora: cannot open %s: %s\n", path.c_str(),
                     failure ? failure.message().c_str() : std::strerror(ENOENT));
        return kNoFile;
    }
    if (!std::filesystem::is_regular_file(status)) {
        std::fprintf(err, "Pelmora: %s is not a regular file\n", path.c_str());
        return kNoFile;
    }
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    bool read = file != nullptr;
    if (file) {
        bytes.resize(static_cast<std::size_t>(std::filesystem::file_size(path, failure)));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        // A file that grew since its size was taken is read to its end.
        char more[65536];
        for (std::size_t got; (got = std::fread(more, 1, sizeof more, file)) > 0;)
            bytes.append(more, got);
        // fread returns 0 at the end and on an error alike; ferror tells them apart and must be
        // asked before fclose.
        read = !std::ferror(file);
        std::fclose(file);
    }
    if (!read) {
        std::fprintf(err, "Pelmora: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return kNoFile;
    }

    const Result result = Answer(bytes, text);
    // A damaged file still answers with what could be read; the message goes
    // where the mail program does not parse.
    if (result.damaged)
        std::fprintf(err, "Pelmora: %s\n", CPelmoraDoc::kCorruptedMessage);
    std::fwrite(result.answer.data(), 1, result.answer.size(), out);
    std::fflush(out);
    return result.lines > 0 ? kFound : kNoMatch;
}

} // namespace muttquery
