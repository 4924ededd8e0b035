#include "gridlist/gridsorter.h"

#include "gridlist/gridlistctrl.h"

#include <QList>
#include <algorithm>
#include <limits>

CGridSorter::CGridSorter(CGridListCtrl* pList, int nColumn, bool bNumeric, bool bValue)
    : m_pList(pList), m_nColumn(nColumn), m_bNumeric(bNumeric && !bValue), m_bValue(bValue)
{
    const int count = m_pList->GetItemCount();
    m_keys.resize(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        Key& key = m_keys[static_cast<std::size_t>(row)];
        key.itemData = m_pList->GetItemData(row);
        const QString text = m_pList->GetItemText(row, m_nColumn);
        if (m_bValue)
            key.number = ToValue(text);
        else if (m_bNumeric)
            key.number = ToNumber(text);
        else {
            key.text = text;
            key.folded = FoldForSort(text);
        }
        m_pList->SetItemData(row, static_cast<std::uint32_t>(row));
    }
}

CGridSorter::~CGridSorter()
{
    for (int row = 0; row < m_pList->GetItemCount(); ++row) {
        const std::uint32_t index = m_pList->GetItemData(row);
        if (index < m_keys.size())
            m_pList->SetItemData(row, m_keys[index].itemData);
    }
}

namespace {

// A row's place in the sort: a 64-bit prefix of its key that orders like the key
// itself wherever two prefixes differ, and the key's index.
struct SortEntry {
    std::uint64_t prefix;
    std::uint32_t index;
};

// The first four UTF-16 units of a folded text, high unit first, which order as
// the folded texts compare; a shorter text is padded with zero units, which sort
// before any other unit (a tie with a real zero unit goes to the full texts).
std::uint64_t TextPrefix(const QString& folded)
{
    std::uint64_t prefix = 0;
    for (qsizetype i = 0; i < 4; ++i)
        prefix = prefix << 16 | (i < folded.size() ? folded[i].unicode() : 0u);
    return prefix;
}

// A number moved into unsigned order.
std::uint64_t NumberPrefix(std::int32_t number)
{
    return static_cast<std::uint64_t>(std::int64_t{number} - std::numeric_limits<std::int32_t>::min());
}

} // namespace

void CGridSorter::Sort(bool bAscending)
{
    // The rows are ordered here, as compact entries that mostly compare by their
    // prefix alone, and moved once at the end, so that no comparison goes through
    // the list. A stable sort of the rows as they stand: while the sort runs a
    // row's item data is its key's index, which is also its row.
    const bool byText = !(m_bNumeric || m_bValue);
    std::vector<SortEntry> entries(m_keys.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Key& key = m_keys[i];
        entries[i] = {byText ? TextPrefix(key.folded) : NumberPrefix(key.number), static_cast<std::uint32_t>(i)};
    }
    const auto less = [this, byText](const SortEntry& x, const SortEntry& y) {
        if (x.prefix != y.prefix)
            return x.prefix < y.prefix;
        const Key& a = m_keys[x.index];
        const Key& b = m_keys[y.index];
        return byText && CompareText(a.text, a.folded, b.text, b.folded) < 0;
    };
    if (bAscending)
        std::stable_sort(entries.begin(), entries.end(), less);
    else
        std::stable_sort(entries.begin(), entries.end(), [&less](const SortEntry& x, const SortEntry& y) { return less(y, x); });
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    m_pList->ArrangeItems(order);
}

std::int32_t CGridSorter::ToNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || (text[i].unicode() >= 0x09 && text[i].unicode() <= 0x0D)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = std::min(kLimit, value * 10 + (text[i].unicode() - '0'));
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t CGridSorter::ToValue(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    return ToNumber(digits);
}

int CGridSorter::CompareNoCase(const QString& a, const QString& b)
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

int CGridSorter::CompareText(const QString& a, const QString& foldedA, const QString& b, const QString& foldedB)
{
    const int folded = QString::compare(foldedA, foldedB, Qt::CaseSensitive);
    if (folded != 0)
        return folded;
    return CompareNoCase(a, b);
}
