/*
 * Builds one key per row during construction, then answers prefix and comparison queries from its
 * own memory without going back to the list. The constructor probes the owner, visits the rows by
 * item data, and stores for each a number or a range of UTF-16 units in one shared buffer. Keys
 * hold offsets into that buffer, not pointers, because it may reallocate as it grows. CGridSorter
 * sorts by the prefixes and asks for full comparisons only where text prefixes tie.
 */
#include "gridlist/gridsortkeys.h"

#include "gridlist/gridlistctrl.h"
#include "gridlist/gridradixsort.h"
#include "gridlist/gridsorter.h"

#include <algorithm>
#include <limits>

namespace {

bool IsAscii(std::string_view bytes)
{
    // One byte of 0x80 or above leaves the top bit set in the combined value; empty input counts
    // as ASCII.
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

// The rows in the order of their item data (rows with equal data as they stand).
std::vector<gridradix::Entry> RowsByItemData(const CGridListCtrl& list)
{
    std::vector<gridradix::Entry> rows(static_cast<std::size_t>(list.GetItemCount()));
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = {list.GetItemData(static_cast<int>(row)), static_cast<std::uint32_t>(row)};
    gridradix::StableSort(rows);
    return rows;
}

} // namespace

CGridSortKeys::CGridSortKeys(const CGridListCtrl& list, int nColumn, Kind kind)
    : m_kind(kind), m_keys(static_cast<std::size_t>(list.GetItemCount()))
{
    const int columnId = list.GetColumnId(nColumn);
    // One question first: an owner that does not know the request is not asked per row.
    GRIDCELLREQUEST probe;
    probe.nKind = GCR_SORTTEXT;
    probe.nCtrlId = list.RequestCtrlId();
    probe.nColumnId = columnId;
    // An empty list sends no probe. When the answer is 0, every row takes its text from
    // GetItemText.
    const bool ownerAnswers = !m_keys.empty() && list.SendRequest(probe) != 0;
    // Keys are stored under the row number, whatever the visiting order; only the units in m_units
    // follow the order of the visits.
    for (const gridradix::Entry& entry : RowsByItemData(list))
        ReadRow(list, static_cast<int>(entry.index), nColumn, columnId, ownerAnswers);
}

void CGridSortKeys::ReadRow(const CGridListCtrl& list, int row, int column, int columnId, bool ownerAnswers)
{
    Key& key = m_keys[static_cast<std::size_t>(row)];
    if (ownerAnswers && list.IsItemTextCallback(row, column)) {
        GRIDCELLREQUEST request;
        request.nKind = GCR_SORTTEXT;
        request.nCtrlId = list.RequestCtrlId();
        request.nRow = row;
        request.nColumnId = columnId;
        request.dwItemData = list.GetItemData(row);
        if (list.SendRequest(request) != 0) {
            // SetKey copies the units or parses the number at once, so the key keeps no view into
            // the request.
            SetKey(key, request.svUtf8Text);
            return;
        }
    }
    // Also reached when the owner returns 0 for this particular row.
    const QString text = list.GetItemText(row, column);
    SetKey(key, QStringView(text));
}

template <typename Text>
void CGridSortKeys::SetKey(Key& key, Text text)
{
    if (m_kind == Kind::Value)
        key.number = CGridSorter::ToValue(text);
    else if (m_kind == Kind::Number)
        key.number = CGridSorter::ToNumber(text);
    else
        SetText(key, text);
}

template <typename AsciiText>
void CGridSortKeys::SetAsciiText(Key& key, AsciiText units)
{
    // Both ranges name the same lowered units. CompareNoCase lowers A to Z anyway, so losing the
    // capitals changes no result.
    key.folded = key.text = static_cast<std::uint32_t>(m_units.size());
    key.foldedSize = key.textSize = static_cast<std::uint32_t>(units.size());
    for (const auto c : units)
        m_units.push_back(LowerAscii(static_cast<char16_t>(c)));
}

void CGridSortKeys::SetText(Key& key, std::string_view utf8)
{
    if (IsAscii(utf8))
        SetAsciiText(key, utf8);
    else
        SetText(key, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void CGridSortKeys::SetText(Key& key, QStringView text)
{
    if (IsAscii(text)) {
        SetAsciiText(key, std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
        return;
    }
    key.textSize = static_cast<std::uint32_t>(text.size());
    key.text = Append(text);
    const QString folded = CGridSorter::FoldForSort(text.toString());
    key.foldedSize = static_cast<std::uint32_t>(folded.size());
    key.folded = Append(folded);
}

std::uint32_t CGridSortKeys::Append(QStringView units)
{
    const auto offset = static_cast<std::uint32_t>(m_units.size());
    m_units.insert(m_units.end(), units.utf16(), units.utf16() + units.size());
    return offset;
}

QStringView CGridSortKeys::Units(std::uint32_t offset, std::uint32_t size) const
{
    // The view holds only until m_units next grows; Compare takes its views after the constructor
    // has finished appending.
    return QStringView(m_units.data() + offset, static_cast<qsizetype>(size));
}

std::uint64_t CGridSortKeys::Prefix(std::size_t row) const
{
    const Key& key = m_keys[row];
    // Shifts signed order onto unsigned order: the minimum gives 0, -1 gives 2147483647 and 0
    // gives 2147483648.
    if (m_kind != Kind::Text)
        return static_cast<std::uint64_t>(std::int64_t{key.number} - std::numeric_limits<std::int32_t>::min());
    // The first four folded units, high unit first; a shorter text is padded with
    // zero units, which sort before any other (a tie with a real zero unit goes
    // to the full comparison).
    std::uint64_t prefix = 0;
    // "ab" gives 0x0061006200000000, which sorts before "abc" at 0x0061006200630000.
    for (std::uint32_t i = 0; i < 4; ++i)
        prefix = prefix << 16 | (i < key.foldedSize ? m_units[key.folded + i] : 0u);
    return prefix;
}

int CGridSortKeys::Compare(std::size_t a, std::size_t b) const
{
    const Key& x = m_keys[a];
    const Key& y = m_keys[b];
    if (m_kind != Kind::Text)
        return x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
    return CGridSorter::CompareText(Units(x.text, x.textSize), Units(x.folded, x.foldedSize), Units(y.text, y.textSize),
                                    Units(y.folded, y.foldedSize));
}
