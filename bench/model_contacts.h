/*
 * Builds made-up contacts by drawing from one seeded random generator. For each contact,
 * percentage draws decide which optional fields or groups of fields are filled, and small text
 * builders supply words, digits, streets and notes. They all advance the same generator, so an
 * added, removed or reordered draw changes the contacts that follow. The same seed repeats the
 * same sequence within one build, while another standard library may give other texts.
 */
#pragma once
// Invented but realistically sized contacts for the model benchmarks: short
// names, e-mail addresses near 20 bytes, some two-line streets, notes on a third
// of the contacts, and many fields empty.

#include "model/person.h"

#include <random>
#include <string>
#include <vector>

namespace benchdata {

class ContactMaker final {
public:
    explicit ContactMaker(unsigned seed = 20240601) : m_random(seed) {}

    CPerson Make()
    {
        CPerson p;
        p.SetField(CPerson::FirstName, Word(4, 12));
        p.SetField(CPerson::LastName, Word(4, 12));
        if (Chance(30))
            p.SetField(CPerson::MiddleName, Word(4, 8));
        p.SetField(CPerson::Name, std::string(p.Field(CPerson::FirstName)) + " " + std::string(p.Field(CPerson::LastName)));
        if (Chance(20))
            p.SetField(CPerson::Nickname, Word(4, 8));
        if (Chance(90))
            p.SetField(CPerson::Email, Word(4, 8) + "." + Word(3, 6) + "@example.org");
        // One draw fills street, city, postal code and phone together; state and country below
        // have draws of their own and can occur without a street.
        if (Chance(60)) {
            p.SetField(CPerson::HomeStreet, Street());
            p.SetField(CPerson::HomeCity, Word(5, 12));
            p.SetField(CPerson::HomePostalCode, Digits(5));
            p.SetField(CPerson::HomePhone, "+39 " + Digits(3) + " " + Digits(7));
        }
        if (Chance(30))
            p.SetField(CPerson::HomeState, Word(2, 2));
        if (Chance(40))
            p.SetField(CPerson::HomeCountry, Word(6, 12));
        if (Chance(5))
            p.SetField(CPerson::HomeFax, "+39 " + Digits(3) + " " + Digits(7));
        if (Chance(50))
            p.SetField(CPerson::Cellular, "+39 3" + Digits(2) + " " + Digits(7));
        if (Chance(10))
            p.SetField(CPerson::PersonalWebPage, "http://www." + Word(5, 10) + ".example.net/");
        if (Chance(40)) {
            p.SetField(CPerson::BusinessStreet, Street());
            p.SetField(CPerson::BusinessCity, Word(5, 12));
            p.SetField(CPerson::BusinessPostalCode, Digits(5));
            p.SetField(CPerson::BusinessCountry, Word(6, 12));
            p.SetField(CPerson::BusinessPhone, "+39 0" + Digits(2) + " " + Digits(7));
            p.SetField(CPerson::Company, Word(4, 10) + " " + Word(3, 8));
            p.SetField(CPerson::JobTitle, Word(5, 10) + " " + Word(4, 8));
            // Drawn only for contacts with business data, so about 20% of 40%, or 8% of them all,
            // have a business fax.
            if (Chance(20))
                p.SetField(CPerson::BusinessFax, "+39 0" + Digits(2) + " " + Digits(7));
            if (Chance(20))
                p.SetField(CPerson::BusinessWebPage, "http://www." + Word(5, 10) + ".example.com/");
            if (Chance(30))
                p.SetField(CPerson::Department, Word(6, 12));
            if (Chance(10))
                p.SetField(CPerson::OfficeLocation, Word(4, 10));
        }
        if (Chance(2))
            p.SetField(CPerson::Pager, Digits(8));
        if (Chance(33))
            p.SetField(CPerson::Notes, Text(Between(0, 200)));
        return p;
    }

    std::vector<CPerson> Make(std::size_t count)
    {
        std::vector<CPerson> persons;
        persons.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            persons.push_back(Make());
        return persons;
    }

private:
    // Both ends are included, and low must not exceed high.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // Chance(30) is true for the draws 1 to 30 out of 1 to 100.
    bool Chance(int percent) { return Between(1, 100) <= percent; }

    // low has to be at least 1, because the first letter is capitalised: 'k' is 10 past 'a' and
    // becomes 'A' + 10, which is 'K'.
    std::string Word(int low, int high)
    {
        std::string word(static_cast<std::size_t>(Between(low, high)), 'a');
        for (char& c : word)
            c = static_cast<char>('a' + Between(0, 25));
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
        return word;
    }

    std::string Digits(int count)
    {
        std::string digits(static_cast<std::size_t>(count), '0');
        for (char& c : digits)
            c = static_cast<char>('0' + Between(0, 9));
        return digits;
    }

    // About 25 bytes; one in five has a second line.
    std::string Street()
    {
        // This gives 12 to 22 bytes: 4 for the prefix, 6 to 14 letters, a space and 1 to 3 digits.
        // The padding brings it to exactly 25, and a second line adds 20 or 21.
        std::string street = "Via " + Word(6, 14) + " " + std::to_string(Between(1, 200));
        while (street.size() < 25)
            street += ' ';
        if (Chance(20))
            street += "\r\nScala " + Word(1, 1) + ", interno " + std::to_string(Between(1, 40));
        return street;
    }

    // Words, commas and the odd line break.
    std::string Text(int length)
    {
        std::string text;
        // Pieces are added until length is reached, then the resize cuts off the excess, possibly
        // inside a word or a line break. A length of 0 gives an empty text.
        while (static_cast<int>(text.size()) < length) {
            text += Word(2, 9);
            text += Chance(10) ? ", " : Chance(5) ? "\r\n" : " ";
        }
        text.resize(static_cast<std::size_t>(length));
        return text;
    }

    std::mt19937 m_random;
};

} // namespace benchdata
