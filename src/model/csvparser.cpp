#include "model/csvparser.h"

#include "model/streamread.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct HeaderName {
    std::string_view name;
    int field;
};

// The export's column names; the three later ones are how Outlook Express 6
// actually names fields 11, 20 and 14.
constexpr HeaderName kHeaderNames[] = {
    {"First Name", CPerson::FirstName},
    {"Last Name", CPerson::LastName},
    {"Middle Name", CPerson::MiddleName},
    {"Name", CPerson::Name},
    {"Nickname", CPerson::Nickname},
    {"E-mail Address", CPerson::Email},
    {"Home Street", CPerson::HomeStreet},
    {"Home City", CPerson::HomeCity},
    {"Home Postal Code", CPerson::HomePostalCode},
    {"Home State", CPerson::HomeState},
    {"Home Country", CPerson::HomeCountry},
    {"Home Phone", CPerson::HomePhone},
    {"Home Fax", CPerson::HomeFax},
    {"Car Phone", CPerson::Cellular},
    {"Personal Web Page", CPerson::PersonalWebPage},
    {"Business Street", CPerson::BusinessStreet},
    {"Business City", CPerson::BusinessCity},
    {"Business Postal Code", CPerson::BusinessPostalCode},
    {"Business State", CPerson::BusinessState},
    {"Business Country", CPerson::BusinessCountry},
    {"Business Web Page", CPerson::BusinessWebPage},
    {"Business Phone", CPerson::BusinessPhone},
    {"Business Fax", CPerson::BusinessFax},
    {"Pager", CPerson::Pager},
    {"Company", CPerson::Company},
    {"Job Title", CPerson::JobTitle},
    {"Department", CPerson::Department},
    {"Office Location", CPerson::OfficeLocation},
    {"Notes", CPerson::Notes},
    {"Home Country/Region", CPerson::HomeCountry},
    {"Business Country/Region", CPerson::BusinessCountry},
    {"Mobile Phone", CPerson::Cellular},
};

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRecordLineBreak = "\r\n";

void Append(std::string* target, const char* bytes, std::size_t count)
{
    if (target != nullptr)
        target->append(bytes, count);
}

void Append(std::string* target, std::string_view bytes)
{
    Append(target, bytes.data(), bytes.size());
}

// Length of the run before the first byte that ends a span: the separator, a
// line break byte, or (inside quotes) a double quote. Sixteen bytes at a time
// where the processor has SSE2, since nearly every byte of an import passes here.
template <bool kQuoted>
std::size_t SpanLength(const char* bytes, std::size_t count, char separator)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i delimiter = _mm_set1_epi8(kQuoted ? '"' : separator);
    for (; i + 16 <= count; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lineFeed), _mm_cmpeq_epi8(chunk, carriageReturn)),
                                           _mm_cmpeq_epi8(chunk, delimiter));
        if (const int mask = _mm_movemask_epi8(stops))
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < count; ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\r' || (kQuoted ? c == '"' : c == separator))
            return i;
    }
    return count;
}

} // namespace

// ---- CsvInput --------------------------------------------------------------

CsvInput::CsvInput(std::istream& in, std::size_t window)
    : m_in(in), m_window(std::max(window, kMinWindow)), m_buffer(new char[m_window])
{
}

bool CsvInput::Ensure(std::size_t count)
{
    if (Available() >= count)
        return true;
    if (m_ended)
        return false;
    std::memmove(m_buffer.get(), m_buffer.get() + m_pos, Available());
    m_end -= m_pos;
    m_pos = 0;
    while (m_end < count && !m_ended) {
        const std::size_t room = m_window - m_end;
        const std::size_t got = ReadDelivered(m_in, m_buffer.get() + m_end, room);
        m_end += got;
        if (got < room) {
            m_ended = true;
            m_readError = m_in.bad();
        }
    }
    return Available() >= count;
}

// ---- CsvParser -------------------------------------------------------------

CsvParser::CsvParser(std::istream& in, std::size_t window) : m_input(in, window) {}

int CsvParser::FieldForHeaderName(std::string_view name)
{
    for (const HeaderName& entry : kHeaderNames)
        if (entry.name == name)
            return entry.field;
    return 0;
}

// The first 29 names of the table are the layout's own, in field order.
std::string_view CsvParser::HeaderNameOf(int id)
{
    return kHeaderNames[static_cast<std::size_t>(id - 1)].name;
}

bool CsvParser::ReadHeader()
{
    SkipByteOrderMark();
    if (!m_input.Ensure(1))
        return false;

    // Each cell is matched as the next one starts, so the header costs one cell's
    // memory however many columns it has. A later column of the same field wins.
    m_columns.fill(0);
    std::string cell;
    auto match = [this, &cell](std::size_t column) {
        const int field = FieldForHeaderName(cell);
        if (field != 0 && column <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
            m_columns[static_cast<std::size_t>(field - 1)] = static_cast<int>(column);
        cell.clear();
    };
    std::size_t lastColumn = 0;
    const bool complete = ReadFields([&](std::size_t column) {
        if (column > 1)
            match(column - 1);
        lastColumn = column;
        return &cell;
    });
    if (!complete)
        return false;
    match(lastColumn);

    m_fieldOfColumn.clear();
    for (int field = 1; field <= CPerson::kFieldCount; ++field) {
        if (const auto column = static_cast<std::size_t>(m_columns[static_cast<std::size_t>(field - 1)])) {
            if (m_fieldOfColumn.size() < column)
                m_fieldOfColumn.resize(column, 0);
            m_fieldOfColumn[column - 1] = field;
        }
    }
    return true;
}

std::size_t CsvParser::AppendRecords(std::vector<CPerson>& persons)
{
    // The collection grows with the records actually read, never by a guess at how
    // many the rest of the file holds (blank lines hold none). When memory runs out
    // the exception passes with the complete records read so far appended.
    const std::size_t before = persons.size();
    CPerson person;
    while (ReadRecord(person))
        persons.push_back(std::move(person));
    return persons.size() - before;
}

bool CsvParser::ReadRecord(CPerson& person)
{
    person.Clear();
    SkipEmptyLines();
    if (!m_input.Ensure(1))
        return false;
    if (ReadRecordInWindow(person))
        return true;
    // Fields are collected first and handed to the contact as a whole record.
    for (std::string& field : m_record)
        field.clear();
    const bool complete = ReadFields([this](std::size_t column) -> std::string* {
        const std::size_t index = column - 1;
        if (index >= m_fieldOfColumn.size() || m_fieldOfColumn[index] == 0)
            return nullptr;
        return &m_record[static_cast<std::size_t>(m_fieldOfColumn[index] - 1)];
    });
    if (complete) {
        CPerson::Fields fields;
        for (std::size_t index = 0; index < fields.size(); ++index)
            fields[index] = m_record[index];
        person.SetFields(fields);
    }
    return complete;
}

bool CsvParser::ReadHeaderCells(std::vector<std::string>& cells, std::size_t maxColumns)
{
    SkipByteOrderMark();
    cells.clear();
    return m_input.Ensure(1) && ReadCellsOfRecord(cells, maxColumns);
}

bool CsvParser::ReadCells(std::vector<std::string>& cells, std::size_t maxColumns)
{
    SkipEmptyLines();
    if (!m_input.Ensure(1))
        return false;
    return ReadCellsOfRecord(cells, maxColumns);
}

bool CsvParser::ReadCellsOfRecord(std::vector<std::string>& cells, std::size_t maxColumns)
{
    std::size_t used = 0;
    const bool complete = ReadFields([&](std::size_t column) -> std::string* {
        if (column > maxColumns)
            return nullptr;
        if (cells.size() < column)
            cells.resize(column);
        used = column;
        cells[column - 1].clear();
        return &cells[column - 1];
    });
    cells.resize(used);
    return complete;
}

namespace {

// The first of the two bytes a and b in [from, limit), or nullptr.
const char* FindEither(const char* from, const char* limit, char a, char b)
{
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(a);
    const __m128i second = _mm_set1_epi8(b);
    for (; limit - from >= 16; from += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second))))
            return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; from < limit; ++from)
        if (*from == a || *from == b)
            return from;
    return nullptr;
}

const char* Find(const char* from, const char* limit, char c)
{
    return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(limit - from)));
}

} // namespace

// Splits the record at the start of [begin, limit) into fields by field id - 1,
// in place, and tells where it ends. Only records whose quoted fields hold no
// double quote and no line feed without a CR before it, and end right before a
// separator or a line break, are split here: their fields are the bytes as they
// stand (a CR LF inside quotes is the CR LF the field keeps).
template <typename Place>
CsvParser::Split CsvParser::SplitInPlace(const char* begin, const char* limit, Place place, std::size_t& consumed) const
{
    const char* at = begin;
    for (std::size_t index = 0;; ++index) {
        const char* textEnd = nullptr;
        const char* next = nullptr;      // the next field's start
        const char* recordEnd = nullptr; // past the record's line break
        if (at < limit && *at == '"') {
            const char* inside = ++at;
            const char* close = Find(inside, limit, '"');
            if (close == nullptr)
                return Split::NeedMore;
            for (const char* lineFeed = Find(inside, close, '\n'); lineFeed != nullptr; lineFeed = Find(lineFeed + 1, close, '\n'))
                if (lineFeed == inside || lineFeed[-1] != '\r')
                    return Split::NotHere;
            const char* after = close + 1;
            if (after == limit || (after[0] == '\r' && after + 1 == limit))
                return Split::NeedMore;
            textEnd = close;
            if (after[0] == m_separator)
                next = after + 1;
            else if (after[0] == '\n')
                recordEnd = after + 1;
            else if (after[0] == '\r' && after[1] == '\n')
                recordEnd = after + 2;
            else
                return Split::NotHere; // a doubled quote, or text after the closing quote
        } else {
            const char* stop = FindEither(at, limit, m_separator, '\n');
            if (stop == nullptr)
                return Split::NeedMore;
            if (*stop == m_separator) {
                textEnd = stop;
                next = stop + 1;
            } else {
                // A CR right before the line feed belongs to the line break; any
                // other CR is an ordinary character.
                textEnd = stop > at && stop[-1] == '\r' ? stop - 1 : stop;
                recordEnd = stop + 1;
            }
        }
        place(index, std::string_view(at, static_cast<std::size_t>(textEnd - at)));
        if (recordEnd != nullptr) {
            consumed = static_cast<std::size_t>(recordEnd - begin);
            return Split::Done;
        }
        at = next;
    }
}

// The record at the read position split where it lies in the read window (most
// records of an export), reading on while the window has room. False, with
// nothing read, when it does not fit or needs the field-by-field reader.
template <typename Start, typename Place>
bool CsvParser::SplitRecordInWindow(Start start, Place place)
{
    for (;;) {
        const char* begin = m_input.Data();
        const std::size_t available = m_input.Available();
        std::size_t consumed = 0;
        start();
        switch (SplitInPlace(begin, begin + available, place, consumed)) {
        case Split::Done:
            // Skipping only moves the read position: the split bytes stay where they are.
            m_input.Skip(consumed);
            return true;
        case Split::NotHere:
            return false;
        case Split::NeedMore:
            if (available >= m_input.Window() || !m_input.Ensure(available + 1))
                return false;
            break;
        }
    }
}

bool CsvParser::ReadRecordInWindow(CPerson& person)
{
    CPerson::Fields fields{};
    const bool split = SplitRecordInWindow([&fields] { fields = {}; },
                                           [this, &fields](std::size_t index, std::string_view text) {
                                               if (index < m_fieldOfColumn.size() && m_fieldOfColumn[index] != 0)
                                                   fields[static_cast<std::size_t>(m_fieldOfColumn[index] - 1)] = text;
                                           });
    if (split)
        person.SetFields(fields);
    return split;
}

bool CsvParser::ReadCellViews(std::vector<std::string_view>& views, std::vector<std::string>& cells,
                              std::size_t maxColumns)
{
    SkipEmptyLines();
    if (!m_input.Ensure(1))
        return false;
    const bool split = SplitRecordInWindow([&views] { views.clear(); },
                                           [&views, maxColumns](std::size_t index, std::string_view text) {
                                               if (index < maxColumns)
                                                   views.push_back(text);
                                           });
    if (split)
        return true;
    if (!ReadCellsOfRecord(cells, maxColumns))
        return false;
    views.assign(cells.begin(), cells.end());
    return true;
}

void CsvParser::SkipByteOrderMark()
{
    m_input.Ensure(kUtf8ByteOrderMark.size());
    if (std::string_view(m_input.Data(), m_input.Available()).starts_with(kUtf8ByteOrderMark))
        m_input.Skip(kUtf8ByteOrderMark.size());
}

// A line with no characters at all is no record.
void CsvParser::SkipEmptyLines()
{
    std::size_t length = 0;
    while (AtLineBreak(length))
        m_input.Skip(length);
}

// Whether the input continues with a line break (LF or CR LF), and its length.
bool CsvParser::AtLineBreak(std::size_t& length)
{
    if (!m_input.Ensure(1))
        return false;
    const char* data = m_input.Data();
    if (data[0] == '\n') {
        length = 1;
        return true;
    }
    if (data[0] == '\r' && m_input.Ensure(2) && m_input.Data()[1] == '\n') {
        length = 2;
        return true;
    }
    return false;
}

// Reads the fields of one record, numbering them from 1; targetFor(column) says
// where a field's text goes (nullptr drops it). False when a read error cut the
// record short.
template <typename TargetForColumn>
bool CsvParser::ReadFields(TargetForColumn targetFor)
{
    for (std::size_t column = 1;; ++column) {
        const FieldEnd end = ReadField(targetFor(column));
        if (end == FieldEnd::LineBreak)
            return true;
        if (end == FieldEnd::EndOfInput)
            return !m_input.ReadError(); // the stream failed inside the record
    }
}

CsvParser::FieldEnd CsvParser::ReadField(std::string* target)
{
    if (m_input.Ensure(1) && m_input.Data()[0] == '"') {
        m_input.Skip(1);
        if (!ReadQuotedPart(target))
            return FieldEnd::EndOfInput;
    }
    // Text after a closing quote stays in the field up to the next comma.
    return ReadPlainPart(target);
}

// The inside of a quoted field, after its opening quote: a doubled quote is one
// quote, line breaks join the lines with CR LF. False when the input ends first.
bool CsvParser::ReadQuotedPart(std::string* target)
{
    while (m_input.Ensure(1)) {
        const char* data = m_input.Data();
        const std::size_t available = m_input.Available();
        const std::size_t span = SpanLength<true>(data, available, m_separator);
        Append(target, data, span);
        m_input.Skip(span);
        if (span == available)
            continue; // the window ran out, not the span
        std::size_t length = 0;
        if (m_input.Data()[0] == '"') {
            if (m_input.Ensure(2) && m_input.Data()[1] == '"') {
                Append(target, "\"", 1);
                m_input.Skip(2);
                continue;
            }
            m_input.Skip(1);
            return true;
        }
        if (AtLineBreak(length)) {
            Append(target, kRecordLineBreak);
            m_input.Skip(length);
        } else {
            Append(target, "\r", 1);
            m_input.Skip(1);
        }
    }
    return false;
}

CsvParser::FieldEnd CsvParser::ReadPlainPart(std::string* target)
{
    while (m_input.Ensure(1)) {
        const char* data = m_input.Data();
        const std::size_t available = m_input.Available();
        const std::size_t span = SpanLength<false>(data, available, m_separator);
        Append(target, data, span);
        m_input.Skip(span);
        if (span == available)
            continue; // the window ran out, not the span
        std::size_t length = 0;
        if (m_input.Data()[0] == m_separator) {
            m_input.Skip(1);
            return FieldEnd::Comma;
        }
        if (AtLineBreak(length)) {
            m_input.Skip(length);
            return FieldEnd::LineBreak;
        }
        Append(target, "\r", 1);
        m_input.Skip(1);
    }
    return FieldEnd::EndOfInput;
}
