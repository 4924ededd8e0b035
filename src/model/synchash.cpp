/*
 * Turns contacts and byte strings into 16-digit hex digests. A contact is brought to card form
 * first, so that two contacts differing only in line break style get the same digest; its fields
 * are then folded byte by byte into a 64-bit state, which Mix finishes and Hex prints. SameFields
 * relies on the same card form but compares the fields themselves, so a hash collision cannot make
 * two contacts equal.
 */
#include "model/synchash.h"

#include "model/utf8text.h"

#include <algorithm>
#include <array>

namespace synchash {

namespace {

constexpr std::uint64_t kPrime = 0x100000001B3ULL;
constexpr std::uint64_t kBasis = 0xCBF29CE484222325ULL;

// A final avalanche so that close inputs do not share their low bits' patterns.
std::uint64_t Mix(std::uint64_t hash)
{
    // Multiplication carries only upwards, so the shifts are what let the high bits reach the low
    // ones.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 33;
    return hash;
}

std::string Hex(std::uint64_t value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    // Filled from the last digit backwards, which keeps leading zeros: 0x2A gives fourteen zeros,
    // then 2a.
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kHex[value & 0x0F];
    return text;
}

// Whether a field needs rewriting to be in card form.
bool IsCardForm(std::string_view field)
{
    // True means the field can be used as it is. A CR passes only together with its LF, which is
    // skipped below so that the LF test does not reject it.
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\n')
            return false;
        if (field[i] == '\r') {
            if (i + 1 >= field.size() || field[i + 1] != '\n')
                return false;
            ++i;
        }
    }
    return utf8text::IsValid(field);
}

std::string ToCardForm(std::string_view field)
{
    const std::string text = utf8text::FromText(field);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // CR LF, a lone CR and a lone LF each become one CR LF, while LF CR becomes two.
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

CPerson CardForm(const CPerson& person)
{
    const CPerson::Fields fields = person.AllFields();
    if (std::all_of(fields.begin(), fields.end(), IsCardForm))
        return person;
    // Owns the bytes that views points to, so it has to live until SetFields has copied them.
    std::array<std::string, CPerson::kFieldCount> texts;
    CPerson::Fields views{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        texts[i] = IsCardForm(fields[i]) ? std::string(fields[i]) : ToCardForm(fields[i]);
        views[i] = texts[i];
    }
    CPerson form;
    form.SetFields(views);
    return form;
}

bool SameFields(const CPerson& a, const CPerson& b) { return a == b || CardForm(a) == CardForm(b); }

std::uint64_t Fields(const CPerson& person, std::uint64_t basis)
{
    std::uint64_t hash = basis;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= kPrime;
    };
    for (int id = 1; id <= CPerson::kFieldCount; ++id) {
        const std::string_view field = person.Field(id);
        // Shifting feeds the length in lowest byte first on every machine, whatever its byte
        // order.
        for (int shift = 0; shift < 64; shift += 8)
            mix(static_cast<unsigned char>(static_cast<std::uint64_t>(field.size()) >> shift));
        for (char c : field)
            mix(static_cast<unsigned char>(c));
    }
    return Mix(hash);
}

std::uint64_t Bytes(std::string_view bytes)
{
    std::uint64_t hash = kBasis;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= kPrime;
    }
    return Mix(hash ^ bytes.size());
}

std::string FieldHash(const CPerson& person)
{
    const CPerson::Fields fields = person.AllFields();
    if (std::all_of(fields.begin(), fields.end(), IsCardForm))
        return Hex(Fields(person));
    return Hex(Fields(CardForm(person)));
}

std::string BytesHash(std::string_view bytes) { return Hex(Bytes(bytes)); }

std::string UuidText(std::span<const unsigned char, 16> bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace synchash
