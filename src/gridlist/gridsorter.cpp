#include "gridlist/gridsorter.h"

#include "gridlist/gridlistctrl.h"
#include "gridlist/gridradixsort.h"

#include <algorithm>
#include <limits>

namespace {

CGridSortKeys::Kind KindOf(bool bNumeric, bool bValue)
{
    if (bValue)
        return CGridSortKeys::Kind::Value;
    return bNumeric ? CGridSortKeys::Kind::Number : CGridSortKeys::Kind::Text;
}

char32_t UnitAt(QStringView text, std::size_t n) { return text[static_cast<qsizetype>(n)].unicode(); }
char32_t UnitAt(std::string_view text, std::size_t n) { return static_cast<unsigned char>(text[n]); }

// The number at the start of text as atoi reads it, with every '.' ignored when
// skipDots is set (the same as removing them first). Only ASCII characters take
// part, so a text and its UTF-8 bytes give the same number.
template <typename Text>
std::int32_t LeadingNumber(Text text, bool skipDots)
{
    const auto size = static_cast<std::size_t>(text.size());
    std::size_t i = 0;
    // The character at i after any dots to skip; 0 (which stops every step) at the end.
    const auto current = [&]() -> char32_t {
        while (skipDots && i < size && UnitAt(text, i) == U'.')
            ++i;
        return i < size ? UnitAt(text, i) : 0;
    };
    char32_t c = current();
    for (; c == U' ' || (c >= 0x09 && c <= 0x0D); c = current())
        ++i;
    bool negative = false;
    if (c == U'+' || c == U'-') {
        negative = c == U'-';
        ++i;
        c = current();
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; c >= U'0' && c <= U'9'; c = current()) {
        value = std::min(kLimit, value * 10 + static_cast<std::int64_t>(c - U'0'));
        ++i;
    }
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

CGridSorter::CGridSorter(CGridListCtrl* pList, int nColumn, bool bNumeric, bool bValue)
    : m_pList(pList), m_keys(*pList, nColumn, KindOf(bNumeric, bValue))
{
}

void CGridSorter::Sort(bool bAscending)
{
    // The rows are ordered by a radix sort of their keys' 64-bit prefixes (turned
    // round for a descending sort), which is stable; rows whose text prefixes tie
    // are then put in order by their whole keys, stably. Together this is the
    // stable sort of the rows as they stand by their keys. The rows move once.
    std::vector<gridradix::Entry> entries(m_keys.size());
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const std::uint64_t prefix = m_keys.Prefix(row);
        entries[row] = {bAscending ? prefix : ~prefix, static_cast<std::uint32_t>(row)};
    }
    gridradix::StableSort(entries);
    if (!m_keys.PrefixDecides()) {
        const auto less = [this, bAscending](const gridradix::Entry& x, const gridradix::Entry& y) {
            return bAscending ? m_keys.Compare(x.index, y.index) < 0 : m_keys.Compare(y.index, x.index) < 0;
        };
        for (auto run = entries.begin(); run != entries.end();) {
            const auto end = std::find_if(run + 1, entries.end(),
                                          [&run](const gridradix::Entry& entry) { return entry.key != run->key; });
            if (end - run > 1)
                std::stable_sort(run, end, less);
            run = end;
        }
    }
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    m_pList->ArrangeItems(order);
}

std::int32_t CGridSorter::ToNumber(QStringView text) { return LeadingNumber(text, false); }
std::int32_t CGridSorter::ToNumber(std::string_view utf8) { return LeadingNumber(utf8, false); }
std::int32_t CGridSorter::ToValue(QStringView text) { return LeadingNumber(text, true); }
std::int32_t CGridSorter::ToValue(std::string_view utf8) { return LeadingNumber(utf8, true); }

int CGridSorter::CompareNoCase(QStringView a, QStringView b)
{
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = fold(a[i].unicode());
        const char16_t y = fold(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// Letters that carry no combining mark to drop but still stand for plain ones.
QString FoldLetter(char32_t c)
{
    switch (c) {
    case U'ß': return QStringLiteral("ss");
    case U'æ': return QStringLiteral("ae");
    case U'œ': return QStringLiteral("oe");
    case U'ø': return QStringLiteral("o");
    case U'ł': return QStringLiteral("l");
    case U'đ': case U'ð': return QStringLiteral("d");
    case U'þ': return QStringLiteral("th");
    case U'ı': return QStringLiteral("i");
    default: return QString::fromUcs4(&c, 1);
    }
}

} // namespace

QString CGridSorter::FoldForSort(const QString& text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        QString folded = text;
        for (QChar& c : folded)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + ('a' - 'A'));
        return folded;
    }
    QString folded;
    folded.reserve(text.size());
    for (const char32_t c : text.normalized(QString::NormalizationForm_D).toCaseFolded().toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        folded += FoldLetter(c);
    }
    return folded;
}

int CGridSorter::CompareText(QStringView a, QStringView foldedA, QStringView b, QStringView foldedB)
{
    const int folded = foldedA.compare(foldedB, Qt::CaseSensitive);
    if (folded != 0)
        return folded;
    return CompareNoCase(a, b);
}
