#pragma once
// ContactIndex: the searchable form of every contact of a collection (folded
// texts and phone digits, in two buffers), kept beside the collection so that a
// search does not fold 29 fields per contact again at every keystroke. Standard
// C++ only.

#include "model/contactquery.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class CPerson;

class ContactIndex final {
public:
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    void Build(const std::vector<CPerson>& persons);
    // Keeps the index in step with one change of the collection.
    void Replace(std::size_t position, const CPerson& person);
    void Erase(std::size_t position);
    void Append(const CPerson& person);

    std::size_t Size() const { return m_textStart.size() - 1; }
    // Heap bytes the index holds.
    std::size_t MemoryBytes() const;

    bool Matches(std::size_t position, const ContactQuery& query) const;
    // Positions (ascending) of the contacts query matches, at most limit of them;
    // with within, only among those positions (ascending too; a superset of the
    // result, which a large one may be searched without).
    std::vector<std::uint32_t> Find(const ContactQuery& query, std::size_t limit = kNoLimit,
                                    const std::vector<std::uint32_t>* within = nullptr) const;

    // The pairs of adjacent bytes a text holds, hashed to 512 bits: a text holds a
    // word only if its signature has every bit of the word's.
    using Signature = std::array<std::uint64_t, 8>;
    static Signature SignatureOf(std::string_view text);

private:
    std::string_view Text(std::size_t position) const;
    std::string_view Digits(std::size_t position) const;
    // Positions whose text holds word, or whose digits hold digits (when not empty).
    std::vector<std::uint32_t> Candidates(std::string_view word, std::string_view digits) const;
    static void Scan(const std::string& buffer, const std::vector<std::size_t>& starts, std::string_view needle,
                     std::vector<std::uint32_t>& hits);
    void NoteLengths(std::size_t position);
    // Every contact whose signature allows the query, tested in full.
    std::vector<std::uint32_t> FindBySignature(const ContactQuery& query, std::size_t limit) const;

    std::string m_text;
    std::string m_digits;
    // Where each contact's part begins; one more entry than contacts.
    std::vector<std::size_t> m_textStart{0};
    std::vector<std::size_t> m_digitStart{0};
    // The longest part of one contact in each buffer (at least): a longer word is in none.
    std::size_t m_longestText = 0;
    std::size_t m_longestDigits = 0;
    // Each contact's text signature: most contacts are passed over without reading their text.
    std::vector<Signature> m_signatures;
};
