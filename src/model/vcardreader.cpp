#include "model/vcardreader.h"

#include "model/asciitext.h"
#include "model/vcardfields.h"
#include "model/vcardvalue.h"
#include "platform/hugepages.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

using asciitext::EqualsNoCase;
using asciitext::Trim;
using asciitext::Upper;

bool IsBlank(std::string_view line)
{
    return Trim(line).empty();
}

// Names and groups are letters, digits and hyphens (underscores too, which some
// writers use in their extensions).
bool IsName(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Properties whose values are never text a person typed: pictures, keys, sounds,
// an embedded card, and the extensions of other programs. They are skipped
// without their values being kept, and counted.
bool IsSkipped(std::string_view name)
{
    if (name.starts_with("X-"))
        return name != vcardfields::kAppleLabel && name != vcardfields::kOfficeLocation;
    return name == "PHOTO" || name == "LOGO" || name == "SOUND" || name == "KEY" || name == "AGENT";
}

const char* Find(std::string_view text, char c)
{
    return text.empty() ? nullptr : static_cast<const char*>(std::memchr(text.data(), c, text.size()));
}

// The position of the colon that ends the name and parameters, or npos. A
// parameter value may be quoted, and may then hold colons and semicolons.
std::size_t FindValueStart(std::string_view line)
{
    const char* colon = Find(line, ':');
    if (colon == nullptr)
        return std::string_view::npos;
    const auto first = static_cast<std::size_t>(colon - line.data());
    if (Find(line.substr(0, first), '"') == nullptr)
        return first;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

// The text of a view into a buffer the caller may write, for changing it in place.
char* Writable(char* buffer, std::string_view bufferView, std::string_view part)
{
    return buffer + (part.data() - bufferView.data());
}

std::string_view UpperInPlace(char* buffer, std::string_view bufferView, std::string_view part)
{
    char* text = Writable(buffer, bufferView, part);
    std::transform(text, text + part.size(), text, Upper);
    return {text, part.size()};
}

// A parameter value without its quotes (every one of them, as a writer that
// quotes only part of a value still meant the whole).
std::string_view UnquoteInPlace(char* buffer, std::string_view bufferView, std::string_view value)
{
    if (Find(value, '"') == nullptr)
        return value;
    char* text = Writable(buffer, bufferView, value);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (text[i] != '"')
            text[kept++] = text[i];
    return {text, kept};
}

// Splits "[group.]NAME;param;param" (size bytes at head, which it may change)
// into the property's name and parameters: names upper case, values unquoted.
void ParseHead(char* head, std::size_t size, VCardReader::Property& property)
{
    const std::string_view view(head, size);
    const char* semicolon = Find(view, ';');
    const std::size_t end = semicolon != nullptr ? static_cast<std::size_t>(semicolon - head) : size;
    std::string_view name = Trim(view.substr(0, end));
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        property.group = name.substr(0, dot);
        name.remove_prefix(dot + 1);
    }
    property.name = UpperInPlace(head, view, name);

    std::size_t at = end;
    while (at < size) {
        ++at; // the semicolon
        const std::size_t stop = VCardReader::HeadPartEnd(view, at);
        const std::string_view param = Trim(view.substr(at, stop - at));
        at = stop;
        if (param.empty())
            continue;
        VCardReader::Param parsed;
        std::string_view value = param;
        if (const std::size_t equals = param.find('='); equals != std::string_view::npos) {
            parsed.name = UpperInPlace(head, view, Trim(param.substr(0, equals)));
            value = Trim(param.substr(equals + 1));
        }
        parsed.value = UnquoteInPlace(head, view, value);
        property.params.push_back(parsed);
    }
}

} // namespace

// The bytes of the current piece of the card's text from base on: the target of
// the lines of one property (base 0: its first line and the folds of its head;
// base after the colon: the continuations of its value).
class VCardReader::PieceTail final {
public:
    PieceTail(PieceArena& text, std::size_t base) : m_text(text), m_base(base) {}

    std::size_t size() const { return m_text.PieceSize() - m_base; }
    bool empty() const { return size() == 0; }
    char back() { return m_text.Piece()[m_text.PieceSize() - 1]; }
    void pop_back() { m_text.PopBack(); }
    void append(const char* bytes, std::size_t count) { m_text.Append(bytes, count); }
    void append(const std::string& line, std::size_t from) { m_text.Append(line.data() + from, line.size() - from); }

private:
    PieceArena& m_text;
    std::size_t m_base;
};

VCardReader::KeptProperties::KeptProperties(std::span<const Property> properties)
{
    std::size_t size = 0;
    for (const Property& property : properties) {
        size += property.group.size() + property.name.size() + property.value.size();
        for (const Param& param : property.params)
            size += param.name.size() + param.value.size();
    }
    m_text = std::make_unique_for_overwrite<char[]>(size);
    char* at = m_text.get();
    const auto copy = [&at](std::string_view text) -> std::string_view {
        if (text.empty())
            return {};
        std::memcpy(at, text.data(), text.size());
        at += text.size();
        return {at - text.size(), text.size()};
    };
    m_properties.reserve(properties.size());
    for (const Property& property : properties) {
        Property kept;
        kept.group = copy(property.group);
        kept.name = copy(property.name);
        kept.value = copy(property.value);
        kept.params.reserve(property.params.size());
        for (const Param& param : property.params)
            kept.params.push_back({copy(param.name), copy(param.value)});
        m_properties.push_back(std::move(kept));
    }
}

VCardReader::VCardReader(std::istream& in, CharsetConverter convert, std::size_t window)
    : m_input(in, window), m_convert(std::move(convert))
{
    m_input.Ensure(kUtf8ByteOrderMark.size());
    if (std::string_view(m_input.Data(), m_input.Available()).starts_with(kUtf8ByteOrderMark)) {
        m_input.Skip(kUtf8ByteOrderMark.size());
        m_bytesRead += kUtf8ByteOrderMark.size();
    }
}

std::size_t VCardReader::HeadPartEnd(std::string_view head, std::size_t at)
{
    if (at >= head.size())
        return at;
    const std::string_view rest = head.substr(at);
    const char* semicolon = Find(rest, ';');
    const std::size_t plain = semicolon != nullptr ? static_cast<std::size_t>(semicolon - rest.data()) : rest.size();
    if (Find(rest.substr(0, plain), '"') == nullptr)
        return at + plain;
    bool quoted = false;
    while (at < head.size() && (quoted || head[at] != ';')) {
        if (head[at] == '"')
            quoted = !quoted;
        ++at;
    }
    return at;
}

std::string VCardReader::WrittenHead(std::string_view lineBytes, int version)
{
    std::string head;
    bool first = true;
    while (!lineBytes.empty()) {
        const std::size_t lineFeed = lineBytes.find('\n');
        std::string_view line = lineBytes.substr(0, lineFeed);
        lineBytes.remove_prefix(lineFeed == std::string_view::npos ? lineBytes.size() : lineFeed + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!first) {
            if (line.empty() || !IsFold(static_cast<unsigned char>(line.front())))
                break;
            // As ReadProperty unfolds a head: version 2.1 keeps the white space.
            if (version != 21)
                line.remove_prefix(1);
        }
        first = false;
        head.append(line);
        if (const std::size_t colon = FindValueStart(head); colon != std::string::npos) {
            head.resize(colon);
            return head;
        }
    }
    return {};
}

bool VCardReader::LooksLikeVCard(std::string_view head)
{
    if (head.starts_with(kUtf8ByteOrderMark))
        head.remove_prefix(kUtf8ByteOrderMark.size());
    while (!head.empty() && (head.front() == ' ' || head.front() == '\t' || head.front() == '\r' || head.front() == '\n'))
        head.remove_prefix(1);
    constexpr std::string_view kBegin = "BEGIN:VCARD";
    return head.size() >= kBegin.size() && EqualsNoCase(head.substr(0, kBegin.size()), kBegin);
}

// ---- physical lines ----------------------------------------------------------

template <typename Target>
bool VCardReader::ReadRawLine(Target* target)
{
    if (!HasInput())
        return false;
    char last = '\0';
    char beforeLast = '\0';
    for (;;) {
        if (!HasInput())
            break;
        const char* data = m_input.Data();
        const std::size_t available = m_input.Available();
        const auto* lineFeed = static_cast<const char*>(std::memchr(data, '\n', available));
        const std::size_t span = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - data) : available;
        if (target != nullptr && target->size() < kMaxLineBytes)
            target->append(data, std::min(span, kMaxLineBytes - target->size()));
        if (span >= 2) {
            beforeLast = data[span - 2];
            last = data[span - 1];
        } else if (span == 1) {
            beforeLast = last;
            last = data[0];
        }
        m_input.Skip(span);
        m_bytesRead += span;
        if (lineFeed != nullptr) {
            m_input.Skip(1);
            ++m_bytesRead;
            break;
        }
    }
    if (last == '\r') {
        last = beforeLast;
        if (target != nullptr && !target->empty() && target->back() == '\r')
            target->pop_back();
    }
    m_lastByte = last;
    return true;
}

const std::string* VCardReader::PeekLine()
{
    if (!m_hasPending) {
        m_pending.clear();
        const std::size_t before = m_bytesRead;
        if (!ReadRawLine(&m_pending))
            return nullptr;
        m_pendingBytes = m_bytesRead - before;
        m_pendingLast = m_lastByte;
        m_hasPending = true;
    }
    return &m_pending;
}

template <typename Target>
bool VCardReader::ReadLine(Target* target, bool dropFirst)
{
    if (m_hasPending) {
        m_hasPending = false;
        m_lastByte = m_pendingLast;
        if (target != nullptr)
            target->append(m_pending, dropFirst && !m_pending.empty() ? 1 : 0);
        return true;
    }
    if (dropFirst && HasInput()) {
        m_input.Skip(1);
        ++m_bytesRead;
    }
    return ReadRawLine(target);
}

int VCardReader::PeekByte()
{
    if (m_hasPending)
        return m_pending.empty() ? '\n' : static_cast<unsigned char>(m_pending[0]);
    if (!HasInput())
        return -1;
    return static_cast<unsigned char>(m_input.Data()[0]);
}

// ---- content lines -------------------------------------------------------------

VCardReader::LineKind VCardReader::ReadProperty(Property& property)
{
    property.group = {};
    property.params.clear();
    property.value = {};
    std::size_t colon = std::string::npos;
    for (;;) {
        m_text.BeginPiece();
        m_lineStart = Consumed();
        PieceTail line(m_text, 0);
        if (!ReadLine(&line, false))
            return LineKind::EndOfInput;
        if (IsBlank({m_text.Piece(), m_text.PieceSize()}))
            continue;
        // The name and parameters may themselves be folded.
        colon = FindValueStart({m_text.Piece(), m_text.PieceSize()});
        while (colon == std::string::npos && IsFold(PeekByte())) {
            ReadLine(&line, m_version != 21);
            colon = FindValueStart({m_text.Piece(), m_text.PieceSize()});
        }
        if (colon != std::string::npos) {
            ParseHead(m_text.Piece(), colon, property);
            if (!property.name.empty() && IsName(property.name) && IsName(property.group))
                break;
            // Not a name a writer can have meant: the line and its folds are passed over.
            property.group = {};
            property.params.clear();
            ReadContinuations(nullptr, false, false);
        }
        // A line that is no property (stray text between or inside cards).
    }
    const std::size_t valueStart = colon + 1;
    const std::string_view firstValue(m_text.Piece() + valueStart, m_text.PieceSize() - valueStart);

    // The name and parameters stay where they are even if the value's piece moves on.
    const std::string_view name = property.name;
    if (name == "BEGIN" || name == "END") {
        if (EqualsNoCase(Trim(firstValue), "VCARD"))
            return name == "BEGIN" ? LineKind::Begin : LineKind::End;
    }

    const vcardvalue::Transfer transfer =
        property.params.empty() ? vcardvalue::Transfer::None : vcardvalue::TransferOf(property);
    const bool quotedPrintable = transfer == vcardvalue::Transfer::QuotedPrintable;
    const bool base64Lines = m_version == 21 && transfer == vcardvalue::Transfer::Base64;
    if (IsSkipped(name)) {
        const bool emptyValue = IsBlank(firstValue);
        ReadContinuations(nullptr, quotedPrintable, base64Lines);
        CountSkipped(name);
        // The value is not kept; only whether there was one (an AGENT without one
        // holds its card on the lines after it).
        property.value = emptyValue ? std::string_view() : std::string_view("-");
        return LineKind::Skipped;
    }
    PieceTail value(m_text, valueStart);
    ReadContinuations(&value, quotedPrintable, base64Lines);
    property.value = {m_text.Piece() + valueStart, m_text.PieceSize() - valueStart};
    return LineKind::Property;
}

bool VCardReader::IsFold(int byte)
{
    return byte == ' ' || byte == '\t';
}

// Appends the physical lines that continue the value just begun: folded lines,
// lines after a quoted-printable soft line break, and the unfolded base64 lines
// of version 2.1 (which end at a blank line). target nullptr drops them.
void VCardReader::ReadContinuations(PieceTail* target, bool quotedPrintable, bool base64Lines)
{
    for (;;) {
        const int next = PeekByte();
        if (next < 0)
            return;
        if (quotedPrintable && m_lastByte == '=') {
            // A soft line break: the next line goes on without the "=" (but a
            // card's END is never taken into a value its writer left open).
            const std::string* line = PeekLine();
            if (line == nullptr || EqualsNoCase(Trim(*line), "END:VCARD"))
                return;
            if (target != nullptr && !target->empty() && target->back() == '=')
                target->pop_back();
            ReadLine(target, false);
            continue;
        }
        if (IsFold(next)) {
            // Version 2.1 folds at existing white space and keeps it; later
            // versions insert one white-space character, which unfolding removes.
            ReadLine(target, m_version != 21);
            continue;
        }
        if (base64Lines) {
            const std::string* line = PeekLine();
            if (line == nullptr)
                return;
            if (IsBlank(*line)) {
                ReadLine(static_cast<PieceTail*>(nullptr), false); // the blank line that ends the value
                return;
            }
            if (line->find(':') != std::string::npos)
                return;
            ReadLine(target, false);
            continue;
        }
        return;
    }
}

void VCardReader::CountSkipped(std::string_view name)
{
    for (auto& [skippedName, count] : m_skipped)
        if (skippedName == name) {
            ++count;
            return;
        }
    m_skipped.emplace_back(std::string(name), 1);
}

// The card an AGENT of version 2.1 holds on the lines after it, up to its END.
std::size_t VCardReader::SkipNestedCard()
{
    std::size_t depth = 1;
    while (depth > 0) {
        switch (ReadProperty(m_outside)) {
        case LineKind::Begin: ++depth; break;
        case LineKind::End: --depth; break;
        case LineKind::EndOfInput: return depth;
        default: break;
        }
    }
    return 0;
}

// ---- cards -------------------------------------------------------------------

bool VCardReader::ReadCard(CPerson& person)
{
    for (;;) {
        person.Clear();
        m_text.Clear();
        std::size_t cardStart = m_lineStart; // of the BEGIN that interrupted the last card
        if (!m_pendingBegin) {
            LineKind kind;
            do
                kind = ReadProperty(m_outside);
            while (kind != LineKind::Begin && kind != LineKind::EndOfInput);
            if (kind == LineKind::EndOfInput)
                return false;
            cardStart = m_lineStart;
        }
        m_pendingBegin = false;
        m_version = 21;
        if (m_layout != nullptr) {
            *m_layout = CardLayout();
            m_layout->card.begin = cardStart;
            m_layout->beginLine = {cardStart, Consumed()};
        }
        std::size_t used = 0;
        bool content = false;
        bool agentBefore = false;
        for (;;) {
            if (m_card.size() == used)
                m_card.emplace_back();
            Property& property = m_card[used];
            const LineKind kind = ReadProperty(property);
            const Extent line{m_lineStart, Consumed()};
            if (kind == LineKind::EndOfInput || kind == LineKind::End) {
                if (m_layout != nullptr) {
                    m_layout->card.end = kind == LineKind::End ? line.end : Consumed();
                    m_layout->hasEnd = kind == LineKind::End;
                    m_layout->endLine = line;
                }
                break;
            }
            if (kind == LineKind::Begin) {
                if (agentBefore) {
                    const std::size_t unclosed = SkipNestedCard();
                    if (m_layout != nullptr)
                        m_layout->unclosedNested = unclosed;
                    agentBefore = false;
                    continue;
                }
                m_pendingBegin = true; // this card had no END
                if (m_layout != nullptr)
                    m_layout->card.end = line.begin;
                break;
            }
            const std::string_view name = property.name;
            agentBefore = kind == LineKind::Skipped && name == "AGENT" && property.value.empty();
            if (name == "VERSION") {
                const std::string_view version = Trim(property.value);
                m_version = version.starts_with("4") ? 40 : version.starts_with("3") ? 30 : 21;
                if (m_layout != nullptr)
                    m_layout->versions.push_back(line);
                continue;
            }
            content = true;
            if (kind == LineKind::Property) {
                m_text.KeepPiece();
                if (m_layout != nullptr)
                    m_layout->lines.push_back({line, std::string(property.group), std::string(property.name), 0,
                                               false, false});
                ++used;
            }
        }
        if (ReadError())
            return false;
        // BEGIN, VERSION and END alone are no contact.
        if (!content)
            continue;
        Place(person, used);
        return true;
    }
}

void VCardReader::Place(CPerson& person, std::size_t used)
{
    const std::span<const Property> card(m_card.data(), used);
    if (m_layout == nullptr) {
        vcardfields::Place(card, m_convert, person);
        return;
    }
    m_layout->version = m_version;
    vcardfields::Place(card, m_convert, person, &m_fields);
    m_cardSize = used;
    bool seenName = false;
    for (std::size_t i = 0; i < used; ++i) {
        const Property& property = card[i];
        CardLayout::Line& line = m_layout->lines[i];
        line.fields = m_fields[i];
        line.composedName = property.name == "FN" && vcardfields::IsComposedName(property);
        line.preferred = vcardfields::IsPreferred(property);
        if (property.name == "UID" && m_layout->uid.empty())
            m_layout->uid = vcardfields::Text(property, m_convert);
        if (property.name == "N" && !seenName)
            m_layout->nameTitles = vcardfields::NameTitles(property, m_convert);
        seenName = seenName || property.name == "N";
    }
}

std::size_t VCardReader::AppendCards(std::vector<CPerson>& persons, const std::function<bool(std::size_t)>& goOn)
{
    const std::size_t before = persons.size();
    m_stopped = false;
    CPerson person;
    while (ReadCard(person)) {
        if (persons.size() == persons.capacity()) {
            // Grown by hand so that the new block is backed by huge pages: a large
            // file would otherwise fault in every 4 KiB of contacts one by one.
            std::vector<CPerson> grown;
            const std::size_t wanted = std::max<std::size_t>(64, persons.capacity() * 2);
            grown.reserve(wanted);
            hugepages::Advise(grown.data(), wanted * sizeof(CPerson));
            std::move(persons.begin(), persons.end(), std::back_inserter(grown));
            persons.swap(grown);
        }
        persons.push_back(std::move(person));
        if (goOn && (persons.size() - before) % kProgressEvery == 0 && !goOn(m_bytesRead)) {
            m_stopped = true;
            break;
        }
    }
    return persons.size() - before;
}
