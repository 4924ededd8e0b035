/*
 * Turns a search text into a list of terms and tests contacts against them. The constructor folds
 * the text, splits it into words, merges runs of phone words into one term and leaves the terms
 * sorted and without repeats. AppendSearchable brings a contact into the same folded form, so
 * matching is plain substring search in two strings, the folded text and the phone digits. Narrows
 * compares the terms of two queries without looking at a contact.
 */
#include "model/contactquery.h"

#include "model/person.h"
#include "model/textfold.h"

#include <algorithm>

namespace {

constexpr std::string_view kPhonePunctuation = "+-./()";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsPhoneWord(std::string_view word)
{
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return IsDigit(c) || kPhonePunctuation.find(c) != std::string_view::npos; });
}

void AppendDigits(std::string_view text, std::string& digits)
{
    for (char c : text)
        if (IsDigit(c))
            digits += c;
}

std::vector<std::string> SplitWords(const std::string& folded)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < folded.size()) {
        start = folded.find_first_not_of(' ', start);
        if (start == std::string::npos)
            break;
        // For the last word find gives npos, which min turns into the end of the string. "anna
        // rossi" yields 0 to 4, then 6 to 11, and the double space makes no empty word.
        const std::size_t end = std::min(folded.find(' ', start), folded.size());
        words.emplace_back(folded, start, end - start);
        start = end;
    }
    return words;
}

bool Contains(std::string_view haystack, std::string_view needle) { return haystack.find(needle) != std::string_view::npos; }

// Measured in bytes per word, not over the whole run: "+39 02" gives 3.
std::size_t LongestWord(const ContactQuery::Term& term)
{
    std::size_t longest = 0;
    for (const auto& word : term.words)
        longest = std::max(longest, word.size());
    return longest;
}

// Whether every contact matching narrow also matches broad.
bool Implies(const ContactQuery::Term& narrow, const ContactQuery::Term& broad)
{
    const bool wordsCovered = std::all_of(broad.words.begin(), broad.words.end(), [&](const std::string& word) {
        return std::any_of(narrow.words.begin(), narrow.words.end(),
                           [&](const std::string& longer) { return Contains(longer, word); });
    });
    if (!wordsCovered)
        return false;
    // A narrow term with digits can match by phone alone, without its words in the text, so broad
    // must then be sure to match by digits too. "-02" contains "-" but does not imply it: a
    // contact with "02" among its phone digits need not have a "-" anywhere.
    return narrow.digits.empty() || (!broad.digits.empty() && Contains(narrow.digits, broad.digits));
}

} // namespace

ContactQuery::ContactQuery(std::string_view text)
{
    const std::vector<std::string> words = SplitWords(textfold::Fold(text));
    for (std::size_t i = 0; i < words.size();) {
        Term term;
        if (IsPhoneWord(words[i])) {
            // Consecutive phone words are one number: "+39 02" finds "+390212".
            for (; i < words.size() && IsPhoneWord(words[i]); ++i) {
                AppendDigits(words[i], term.digits);
                term.words.push_back(words[i]);
            }
        } else {
            term.words.push_back(words[i++]);
        }
        m_terms.push_back(std::move(term));
    }
    // A repeated condition adds nothing; the most selective (longest) go first.
    std::sort(m_terms.begin(), m_terms.end(), [](const Term& a, const Term& b) {
        const std::size_t la = LongestWord(a), lb = LongestWord(b);
        if (la != lb)
            return la > lb;
        // Ties fall back to the words and then the digits, so that equal terms stand side by side,
        // as std::unique needs.
        return a.words != b.words ? a.words < b.words : a.digits < b.digits;
    });
    m_terms.erase(std::unique(m_terms.begin(), m_terms.end(),
                              [](const Term& a, const Term& b) { return a.words == b.words && a.digits == b.digits; }),
                  m_terms.end());
}

bool ContactQuery::Narrows(const ContactQuery& broader) const
{
    // Each term of broader needs some term here that implies it: "anna ros" narrows "an". A
    // broader without terms gives true.
    return std::all_of(broader.m_terms.begin(), broader.m_terms.end(), [this](const Term& broad) {
        return std::any_of(m_terms.begin(), m_terms.end(), [&](const Term& narrow) { return Implies(narrow, broad); });
    });
}

bool ContactQuery::Matches(std::string_view foldedText, std::string_view phoneDigits) const
{
    return std::all_of(m_terms.begin(), m_terms.end(), [&](const Term& term) {
        // An empty needle is found in every string, so without the empty check a term of plain
        // words would match every contact.
        if (!term.digits.empty() && Contains(phoneDigits, term.digits))
            return true;
        return std::all_of(term.words.begin(), term.words.end(),
                           [&](const std::string& word) { return Contains(foldedText, word); });
    });
}

bool ContactQuery::Matches(const CPerson& person) const
{
    if (IsEmpty())
        return true;
    // Kept per thread so that their capacity is reused from one contact to the next.
    // AppendSearchable only appends, so both have to be cleared first.
    thread_local std::string text, digits;
    text.clear();
    digits.clear();
    AppendSearchable(person, text, digits);
    return Matches(text, digits);
}

bool ContactQuery::IsPhoneField(int fieldId)
{
    switch (fieldId) {
    case CPerson::HomePhone:
    case CPerson::HomeFax:
    case CPerson::Cellular:
    case CPerson::BusinessPhone:
    case CPerson::BusinessFax:
    case CPerson::Pager:
        return true;
    default:
        return false;
    }
}

void ContactQuery::AppendSearchable(const CPerson& person, std::string& foldedText, std::string& phoneDigits)
{
    for (int id = 1; id <= CPerson::kFieldCount; ++id) {
        const std::string_view field = person.Field(id);
        if (field.empty())
            continue;
        // foldedText already holds the earlier fields; start marks off this one so that their
        // digits are not added again.
        const std::size_t start = foldedText.size();
        textfold::AppendFolded(field, foldedText);
        if (IsPhoneField(id)) {
            // Digits from the folded form, so fullwidth digits count as well.
            AppendDigits(std::string_view(foldedText).substr(start), phoneDigits);
            phoneDigits += '\0';
        }
        foldedText += '\0';
    }
}
