#pragma once
// ContactQuery: what a search text asks of a contact. The text is split into
// words at white space; a contact matches when every word occurs in one of its 29
// fields, with case and diacritics folded away. A run of words made only of digits
// and phone punctuation (+ - . / ( )) also matches a phone, fax or pager field
// whose digits contain the run's digits. Standard C++ only.

#include <string>
#include <string_view>
#include <vector>

class CPerson;

class ContactQuery final {
public:
    // One condition of the query: all words occur as text, or (for a run of phone
    // words) the digits occur in one phone field.
    struct Term {
        std::vector<std::string> words;  // folded
        std::string digits;              // empty unless the term is a run of phone words
    };

    // The empty query matches every contact.
    ContactQuery() = default;
    // text is UTF-8 (or Windows-1252: it is read like a stored Text).
    explicit ContactQuery(std::string_view text);

    bool IsEmpty() const { return m_terms.empty(); }
    const std::vector<Term>& Terms() const { return m_terms; }

    // True when every contact this query matches is also matched by broader, so a
    // search for this one may look only among broader's matches.
    bool Narrows(const ContactQuery& broader) const;

    bool Matches(const CPerson& person) const;
    // The same on a contact's searchable form (see AppendSearchable).
    bool Matches(std::string_view foldedText, std::string_view phoneDigits) const;

    // A contact's searchable form: its non-empty fields folded, each ended by '\0'
    // (no folded word holds one, so a match never spans two fields), and the digits
    // of its phone, fax and pager fields, each ended by '\0'.
    static void AppendSearchable(const CPerson& person, std::string& foldedText, std::string& phoneDigits);
    static bool IsPhoneField(int fieldId);

private:
    std::vector<Term> m_terms;
};
