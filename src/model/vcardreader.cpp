#include "model/vcardreader.h"

#include "model/asciitext.h"
#include "model/vcardfields.h"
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

// The position of the colon that ends the name and parameters, or npos. A
// parameter value may be quoted, and may then hold colons and semicolons.
std::size_t FindValueStart(std::string_view line)
{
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

// Splits "[group.]NAME;param;param" into the property's name and parameters.
void ParseHead(std::string_view head, VCardReader::Property& property)
{
    std::size_t end = 0;
    while (end < head.size() && head[end] != ';')
        ++end;
    std::string_view name = Trim(head.substr(0, end));
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        property.group.assign(name.substr(0, dot));
        name.remove_prefix(dot + 1);
    }
    property.name.resize(name.size());
    std::transform(name.begin(), name.end(), property.name.begin(), Upper);

    std::size_t at = end;
    while (at < head.size()) {
        ++at; // the semicolon
        const std::size_t stop = VCardReader::HeadPartEnd(head, at);
        const std::string_view param = Trim(head.substr(at, stop - at));
        at = stop;
        if (param.empty())
            continue;
        std::string paramName;
        std::string_view value = param;
        if (const std::size_t equals = param.find('='); equals != std::string_view::npos) {
            const std::string_view rawName = Trim(param.substr(0, equals));
            paramName.resize(rawName.size());
            std::transform(rawName.begin(), rawName.end(), paramName.begin(), Upper);
            value = Trim(param.substr(equals + 1));
        }
        std::string unquoted;
        for (char c : value)
            if (c != '"')
                unquoted += c;
        property.params.emplace_back(std::move(paramName), std::move(unquoted));
    }
}

} // namespace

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

bool VCardReader::ReadRawLine(std::string* target)
{
    if (!m_input.Ensure(1))
        return false;
    char last = '\0';
    char beforeLast = '\0';
    for (;;) {
        if (!m_input.Ensure(1))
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

bool VCardReader::ReadLine(std::string* target, bool dropFirst)
{
    if (m_hasPending) {
        m_hasPending = false;
        m_lastByte = m_pendingLast;
        if (target != nullptr)
            target->append(m_pending, dropFirst && !m_pending.empty() ? 1 : 0);
        return true;
    }
    if (dropFirst && m_input.Ensure(1)) {
        m_input.Skip(1);
        ++m_bytesRead;
    }
    return ReadRawLine(target);
}

int VCardReader::PeekByte()
{
    if (m_hasPending)
        return m_pending.empty() ? '\n' : static_cast<unsigned char>(m_pending[0]);
    if (!m_input.Ensure(1))
        return -1;
    return static_cast<unsigned char>(m_input.Data()[0]);
}

// ---- content lines -------------------------------------------------------------

VCardReader::LineKind VCardReader::ReadProperty(Property& property)
{
    property.group.clear();
    property.params.clear();
    property.value.clear();
    std::size_t colon = std::string::npos;
    for (;;) {
        m_line.clear();
        m_lineStart = Consumed();
        if (!ReadLine(&m_line, false))
            return LineKind::EndOfInput;
        if (IsBlank(m_line))
            continue;
        // The name and parameters may themselves be folded.
        colon = FindValueStart(m_line);
        while (colon == std::string::npos && IsFold(PeekByte())) {
            ReadLine(&m_line, m_version != 21);
            colon = FindValueStart(m_line);
        }
        if (colon != std::string::npos) {
            ParseHead(std::string_view(m_line).substr(0, colon), property);
            if (!property.name.empty() && IsName(property.name) && IsName(property.group))
                break;
            // Not a name a writer can have meant: the line and its folds are passed over.
            property.group.clear();
            property.params.clear();
            ReadContinuations(nullptr, false, false);
        }
        // A line that is no property (stray text between or inside cards).
    }
    const std::string_view firstValue = std::string_view(m_line).substr(colon + 1);

    const std::string_view name = property.name;
    if (name == "BEGIN" || name == "END") {
        if (EqualsNoCase(Trim(firstValue), "VCARD"))
            return name == "BEGIN" ? LineKind::Begin : LineKind::End;
    }

    const std::string encoding = vcardfields::Encoding(property);
    const bool quotedPrintable = encoding == "QUOTED-PRINTABLE";
    const bool base64Lines = m_version == 21 && (encoding == "BASE64" || encoding == "B");
    if (IsSkipped(property.name)) {
        const bool emptyValue = IsBlank(firstValue);
        ReadContinuations(nullptr, quotedPrintable, base64Lines);
        CountSkipped(property.name);
        // The value is not kept; only whether there was one (an AGENT without one
        // holds its card on the lines after it).
        if (!emptyValue)
            property.value.push_back('-');
        return LineKind::Skipped;
    }
    property.value.assign(firstValue);
    ReadContinuations(&property.value, quotedPrintable, base64Lines);
    return LineKind::Property;
}

bool VCardReader::IsFold(int byte)
{
    return byte == ' ' || byte == '\t';
}

// Appends the physical lines that continue the value just begun: folded lines,
// lines after a quoted-printable soft line break, and the unfolded base64 lines
// of version 2.1 (which end at a blank line). target nullptr drops them.
void VCardReader::ReadContinuations(std::string* target, bool quotedPrintable, bool base64Lines)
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
                ReadLine(nullptr, false); // the blank line that ends the value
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
    Property property;
    std::size_t depth = 1;
    while (depth > 0) {
        switch (ReadProperty(property)) {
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
        std::size_t cardStart = m_lineStart; // of the BEGIN that interrupted the last card
        if (!m_pendingBegin) {
            Property outside;
            LineKind kind;
            do
                kind = ReadProperty(outside);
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
                if (m_layout != nullptr)
                    m_layout->lines.push_back({line, property.group, property.name, 0, false});
                ++used;
            }
        }
        if (ReadError())
            return false;
        // BEGIN, VERSION and END alone are no contact.
        if (!content)
            continue;
        if (m_layout != nullptr) {
            m_layout->version = m_version;
            std::vector<std::uint32_t> fields(used, 0);
            vcardfields::Place({m_card.data(), used}, m_convert, person, &fields);
            m_cardSize = used;
            bool seenName = false;
            for (std::size_t i = 0; i < used; ++i) {
                const Property& property = m_card[i];
                CardLayout::Line& line = m_layout->lines[i];
                line.fields = fields[i];
                line.composedName = property.name == "FN" && vcardfields::IsComposedName(property);
                line.preferred = vcardfields::IsPreferred(property);
                if (property.name == "UID" && m_layout->uid.empty())
                    m_layout->uid = vcardfields::Text(property, m_convert);
                if (property.name == "N" && !seenName)
                    m_layout->nameTitles = vcardfields::NameTitles(property, m_convert);
                seenName = seenName || property.name == "N";
            }
        } else {
            vcardfields::Place({m_card.data(), used}, m_convert, person);
        }
        return true;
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
