/*
 * Keeps the searchable text and digits of all contacts end to end in two buffers, with start
 * offsets and a signature per contact, and answers queries from them. Contact i owns the bytes
 * from start i to start i + 1, so each change must update buffers, offsets and signatures
 * together. Find picks the cheapest route: testing a short list of positions, scanning a whole
 * buffer for one word, or filtering by signature for several. Results come out in ascending order,
 * which the merging and the narrowing of earlier results rely on.
 */
#include "model/contactindex.h"

#include "model/person.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Where needle occurs in haystack at or after from (npos: nowhere). A needle of
// two bytes or more is looked for 16 places at a time by its first and last byte,
// and only those places are compared whole: several times faster than a plain
// search over the megabytes of a large collection.
std::size_t FindFrom(std::string_view haystack, std::string_view needle, std::size_t from)
{
    const std::size_t k = needle.size();
    // The size test comes before the subtraction, which would wrap around if from lay past the
    // end.
    if (k < 2 || from > haystack.size() || haystack.size() - from < k)
        return haystack.find(needle, from);
    std::size_t i = from;
#if defined(__SSE2__)
    const char* h = haystack.data();
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    // The second load reads up to byte i + k - 1 + 15, so this bound keeps both loads inside the
    // haystack. With k = 3 and i = 0 it takes at least 18 bytes.
    for (; i + k - 1 + 16 <= haystack.size(); i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + k - 1));
        // Bit n is set where the first byte matches at i + n and the last at i + n + k - 1. For
        // "noon" in a text starting with "afternoon", bit 5 is set: n stands at 5 and at 8.
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask != 0) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            // The two end bytes already match, so only the k - 2 between them are compared; for a
            // two-byte needle that is none. Taking the lowest bit first returns the leftmost
            // occurrence.
            if (std::memcmp(h + i + bit + 1, needle.data() + 1, k - 2) == 0)
                return i + bit;
            // Clears the lowest set bit, so binary 10100 becomes 10000 and the next candidate is
            // tried.
            mask &= mask - 1;
        }
    }
#endif
    // The places before i are ruled out; the plain search covers the tail too short for a full
    // block, or everything when SSE2 is absent.
    return haystack.find(needle, i);
}

// Replaces the part [starts[i], starts[i + 1]) of buffer by part and moves the
// later starts by the difference.
void ReplacePart(std::string& buffer, std::vector<std::size_t>& starts, std::size_t i, std::string_view part)
{
    const std::size_t begin = starts[i], oldLength = starts[i + 1] - begin;
    buffer.replace(begin, oldLength, part);
    // Starts {0, 5, 9} with part 0 replaced by 7 bytes become {0, 7, 11}. Subtracting first cannot
    // wrap, since each later start is at least oldLength.
    for (std::size_t k = i + 1; k < starts.size(); ++k)
        starts[k] = starts[k] - oldLength + part.size();
}

void ErasePart(std::string& buffer, std::vector<std::size_t>& starts, std::size_t i)
{
    // Emptying the part leaves two equal starts, one of which must go: erasing part 0 turns {0, 5,
    // 9} into {0, 0, 4} and then {0, 4}.
    ReplacePart(buffer, starts, i, {});
    starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
}

} // namespace

ContactIndex::Signature ContactIndex::SignatureOf(std::string_view text)
{
    Signature signature{};
    for (std::size_t i = 1; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i - 1]), b = static_cast<unsigned char>(text[i]);
        if (a == 0 || b == 0)
            continue;  // the pair spans two fields
        // The shift keeps the top 9 bits of the 32-bit product, a number from 0 to 511. Its upper
        // 3 bits choose one of the eight words and its lower 6 the bit in it: 130 is bit 2 of word
        // 2.
        const std::uint32_t bit = ((static_cast<std::uint32_t>(a) << 8 | b) * 2654435761u) >> 23;
        signature[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    return signature;
}

void ContactIndex::Build(const std::vector<CPerson>& persons)
{
    m_signatures.clear();
    m_signatures.reserve(persons.size());
    // Only a rebuild lowers these two; the other changes leave them as upper bounds.
    m_longestText = m_longestDigits = 0;
    m_text.clear();
    m_digits.clear();
    // The single 0 makes Size() zero, and each Append then adds the end of its contact, which is
    // also the start of the next.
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
    // The new text is appended straight to the shared buffer, so its start must be noted first for
    // the signature to cover this contact alone.
    const std::size_t start = m_text.size();
    ContactQuery::AppendSearchable(person, m_text, m_digits);
    m_signatures.push_back(SignatureOf(std::string_view(m_text).substr(start)));
    m_textStart.push_back(m_text.size());
    m_digitStart.push_back(m_digits.size());
    // Comes after both starts are pushed, because Text and Digits read the entry that ends the
    // part.
    NoteLengths(Size() - 1);
}

void ContactIndex::NoteLengths(std::size_t position)
{
    // The maxima do not fall when the longest contact is erased or shortened. That costs at most a
    // needless search, whereas a value too low would hide matches.
    m_longestText = std::max(m_longestText, Text(position).size());
    m_longestDigits = std::max(m_longestDigits, Digits(position).size());
}

void ContactIndex::Replace(std::size_t position, const CPerson& person)
{
    if (position >= Size())
        return;
    // Built in separate strings because the new parts may differ in length from the old ones, and
    // the bytes behind them have to be shifted.
    std::string text, digits;
    ContactQuery::AppendSearchable(person, text, digits);
    ReplacePart(m_text, m_textStart, position, text);
    ReplacePart(m_digits, m_digitStart, position, digits);
    m_signatures[position] = SignatureOf(text);
    NoteLengths(position);
}

void ContactIndex::Erase(std::size_t position)
{
    if (position >= Size())
        return;
    // Later contacts move down by one position, as they do when an element is erased from a
    // vector.
    ErasePart(m_text, m_textStart, position);
    ErasePart(m_digits, m_digitStart, position);
    m_signatures.erase(m_signatures.begin() + static_cast<std::ptrdiff_t>(position));
}

std::size_t ContactIndex::MemoryBytes() const
{
    return m_text.capacity() + m_digits.capacity()
           + (m_textStart.capacity() + m_digitStart.capacity()) * sizeof(std::size_t)
           + m_signatures.capacity() * sizeof(Signature);
}

std::string_view ContactIndex::Text(std::size_t position) const
{
    // Position must be below Size(), as the next start is read too. The view points into m_text
    // and must not be kept across a change of the index.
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
    if (needle.empty()) {
        // An empty needle is found at every offset, even at the very end, where the walk below
        // would run past the last start; so every contact is listed directly.
        for (std::size_t contact = 0; contact + 1 < starts.size(); ++contact)
            hits.push_back(static_cast<std::uint32_t>(contact));
        return;
    }
    const std::string_view all(buffer);
    std::size_t contact = 0;
    for (std::size_t at = FindFrom(all, needle, 0); at != std::string_view::npos;) {
        // Hits only move forward: the walk over the starts costs one step per contact in all.
        while (starts[contact + 1] <= at)
            ++contact;
        // With starts {0, 5, 9}, a hit at 6 belongs to contact 1, and the search resumes at 9.
        hits.push_back(static_cast<std::uint32_t>(contact));
        at = FindFrom(all, needle, starts[contact + 1]);
    }
}

std::vector<std::uint32_t> ContactIndex::Candidates(std::string_view word, std::string_view digits) const
{
    std::vector<std::uint32_t> hits;
    if (word.size() <= m_longestText)
        Scan(m_text, m_textStart, word, hits);
    // Empty digits must stop here: Scan would take them as a match for every contact.
    if (digits.empty() || digits.size() > m_longestDigits)
        return hits;
    std::vector<std::uint32_t> phoneHits, both;
    Scan(m_digits, m_digitStart, digits, phoneHits);
    both.reserve(hits.size() + phoneHits.size());
    // Both lists are ascending, as set_union requires, and a contact found by text and by phone
    // appears once: {1, 4} and {4, 6} give {1, 4, 6}.
    std::set_union(hits.begin(), hits.end(), phoneHits.begin(), phoneHits.end(), std::back_inserter(both));
    return both;
}

std::vector<std::uint32_t> ContactIndex::FindBySignature(const ContactQuery& query, std::size_t limit) const
{
    struct TermFilter {
        Signature mask;
        std::vector<std::uint32_t> phoneHits;  // ascending
        // A cursor into phoneHits that only advances, so all lookups for a term together take one
        // pass over its hits.
        std::size_t next = 0;
    };
    std::vector<TermFilter> filters;
    for (const ContactQuery::Term& term : query.Terms()) {
        // One word that is too long rules out the text for the whole term, leaving only its digits
        // to match.
        const bool noText = std::any_of(term.words.begin(), term.words.end(),
                                        [this](const std::string& word) { return word.size() > m_longestText; });
        if (noText && (term.digits.empty() || term.digits.size() > m_longestDigits))
            return {};  // a word longer than any contact's text
        TermFilter filter{};
        for (const std::string& word : term.words) {
            const Signature bits = SignatureOf(word);
            // The mask joins the bits of all the term's words, so one comparison tests them
            // together. A one-byte word has no pairs and adds no bits, leaving the decision to the
            // full test.
            for (std::size_t k = 0; k < bits.size(); ++k)
                filter.mask[k] |= bits[k];
        }
        if (!term.digits.empty())
            Scan(m_digits, m_digitStart, term.digits, filter.phoneHits);
        filters.push_back(std::move(filter));
    }
    std::vector<std::uint32_t> found;
    for (std::size_t position = 0; position < Size() && found.size() < limit; ++position) {
        const Signature& signature = m_signatures[position];
        bool possible = true;
        for (TermFilter& filter : filters) {
            // The loop also catches up a filter that an earlier break skipped. With hits {2, 5} at
            // position 3, the cursor moves to 5 and waits there.
            while (filter.next < filter.phoneHits.size() && filter.phoneHits[filter.next] < position)
                ++filter.next;
            const bool phone = filter.next < filter.phoneHits.size() && filter.phoneHits[filter.next] == position;
            std::uint64_t missing = 0;
            // Collects the bits the term needs and the contact lacks; a single one proves that
            // some word is not in the text.
            for (std::size_t k = 0; k < signature.size(); ++k)
                missing |= filter.mask[k] & ~signature[k];
            const bool text = missing == 0;
            if (!phone && !text) {
                possible = false;
                break;
            }
        }
        // Different pairs can share a bit, and a signature says nothing about order, so a contact
        // that passes may still not match and is tested in full.
        if (possible && Matches(position, query))
            found.push_back(static_cast<std::uint32_t>(position));
    }
    return found;
}

std::vector<std::uint32_t> ContactIndex::Find(const ContactQuery& query, std::size_t limit,
                                              const std::vector<std::uint32_t>* within) const
{
    std::vector<std::uint32_t> all;
    // Testing one contact after another is slower than one scan of the whole
    // buffer once the contacts to test are more than a small part of them all.
    if (within && within->size() > Size() / 8)
        within = nullptr;
    // Either no earlier result was given or it held over an eighth of the contacts: of 1000, a
    // list of 126 is dropped and one of 125 is used.
    if (!within) {
        if (query.IsEmpty()) {
            all.resize(Size());
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i] = static_cast<std::uint32_t>(i);
        } else if (query.Terms().size() > 1 || query.Terms().front().words.size() > 1) {
            // Several words: the signatures pass over most contacts, the rest are tested.
            return FindBySignature(query, limit);
        } else {
            // One word: one scan of the whole buffer finds exactly its matches.
            const ContactQuery::Term& first = query.Terms().front();
            const auto longest = std::max_element(first.words.begin(), first.words.end(),
                                                  [](const auto& a, const auto& b) { return a.size() < b.size(); });
            all = Candidates(*longest, first.digits);
            // A query of one word: the candidates are exactly its matches.
            if (query.Terms().size() == 1 && first.words.size() == 1) {
                // The positions are ascending, so cutting the list keeps the lowest ones, as the
                // loops that stop at the limit do.
                if (all.size() > limit)
                    all.resize(limit);
                return all;
            }
        }
        // The tests below then run over this list; it is declared at the top of the function so
        // that it outlives the pointer.
        within = &all;
    }
    std::vector<std::uint32_t> found;
    for (std::uint32_t position : *within) {
        // Tested before adding, so a limit of 0 gives an empty result.
        if (found.size() >= limit)
            break;
        if (Matches(position, query))
            found.push_back(position);
    }
    return found;
}
