#include "model/contactindex.h"

#include "model/person.h"

#include <algorithm>
#include <iterator>

namespace {

// Replaces the part [starts[i], starts[i + 1]) of buffer by part and moves the
// later starts by the difference.
void ReplacePart(std::string& buffer, std::vector<std::size_t>& starts, std::size_t i, std::string_view part)
{
    const std::size_t begin = starts[i], oldLength = starts[i + 1] - begin;
    buffer.replace(begin, oldLength, part);
    for (std::size_t k = i + 1; k < starts.size(); ++k)
        starts[k] = starts[k] - oldLength + part.size();
}

void ErasePart(std::string& buffer, std::vector<std::size_t>& starts, std::size_t i)
{
    ReplacePart(buffer, starts, i, {});
    starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
}

} // namespace

void ContactIndex::Build(const std::vector<CPerson>& persons)
{
    m_text.clear();
    m_digits.clear();
    m_textStart.assign(1, 0);
    m_digitStart.assign(1, 0);
    m_textStart.reserve(persons.size() + 1);
    m_digitStart.reserve(persons.size() + 1);
    for (const CPerson& person : persons)
        Append(person);
    m_text.shrink_to_fit();
    m_digits.shrink_to_fit();
}

void ContactIndex::Append(const CPerson& person)
{
    ContactQuery::AppendSearchable(person, m_text, m_digits);
    m_textStart.push_back(m_text.size());
    m_digitStart.push_back(m_digits.size());
}

void ContactIndex::Replace(std::size_t position, const CPerson& person)
{
    if (position >= Size())
        return;
    std::string text, digits;
    ContactQuery::AppendSearchable(person, text, digits);
    ReplacePart(m_text, m_textStart, position, text);
    ReplacePart(m_digits, m_digitStart, position, digits);
}

void ContactIndex::Erase(std::size_t position)
{
    if (position >= Size())
        return;
    ErasePart(m_text, m_textStart, position);
    ErasePart(m_digits, m_digitStart, position);
}

std::size_t ContactIndex::MemoryBytes() const
{
    return m_text.capacity() + m_digits.capacity()
           + (m_textStart.capacity() + m_digitStart.capacity()) * sizeof(std::size_t);
}

std::string_view ContactIndex::Text(std::size_t position) const
{
    return std::string_view(m_text).substr(m_textStart[position], m_textStart[position + 1] - m_textStart[position]);
}

std::string_view ContactIndex::Digits(std::size_t position) const
{
    return std::string_view(m_digits).substr(m_digitStart[position],
                                             m_digitStart[position + 1] - m_digitStart[position]);
}

bool ContactIndex::Matches(std::size_t position, const ContactQuery& query) const
{
    return position < Size() && query.Matches(Text(position), Digits(position));
}

void ContactIndex::Scan(const std::string& buffer, const std::vector<std::size_t>& starts, std::string_view needle,
                        std::vector<std::uint32_t>& hits)
{
    // One search through the whole buffer; after a hit the search goes on at the
    // next contact, so each contact costs at most one hit.
    const std::string_view all(buffer);
    std::size_t contact = 0;
    for (std::size_t at = all.find(needle); at != std::string_view::npos;) {
        contact = static_cast<std::size_t>(std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(contact),
                                                            starts.end(), at) - starts.begin()) - 1;
        hits.push_back(static_cast<std::uint32_t>(contact));
        at = all.find(needle, starts[contact + 1]);
    }
}

std::vector<std::uint32_t> ContactIndex::Candidates(std::string_view word, std::string_view digits) const
{
    std::vector<std::uint32_t> hits;
    Scan(m_text, m_textStart, word, hits);
    if (digits.empty())
        return hits;
    std::vector<std::uint32_t> phoneHits, both;
    Scan(m_digits, m_digitStart, digits, phoneHits);
    both.reserve(hits.size() + phoneHits.size());
    std::set_union(hits.begin(), hits.end(), phoneHits.begin(), phoneHits.end(), std::back_inserter(both));
    return both;
}

std::vector<std::uint32_t> ContactIndex::Find(const ContactQuery& query, std::size_t limit,
                                              const std::vector<std::uint32_t>* within) const
{
    std::vector<std::uint32_t> all;
    if (!within) {
        if (query.IsEmpty()) {
            all.resize(Size());
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i] = static_cast<std::uint32_t>(i);
        } else {
            // The first term is the most selective one: one scan for its longest
            // word, then every condition is tested on those candidates alone.
            const ContactQuery::Term& first = query.Terms().front();
            const auto longest = std::max_element(first.words.begin(), first.words.end(),
                                                  [](const auto& a, const auto& b) { return a.size() < b.size(); });
            all = Candidates(*longest, first.digits);
        }
        within = &all;
    }
    std::vector<std::uint32_t> found;
    for (std::uint32_t position : *within) {
        if (found.size() >= limit)
            break;
        if (Matches(position, query))
            found.push_back(position);
    }
    return found;
}
