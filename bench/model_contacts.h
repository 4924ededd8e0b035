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
        p.m_strFirstName = Word(4, 12);
        p.m_strLastName = Word(4, 12);
        if (Chance(30))
            p.m_strMiddleName = Word(4, 8);
        p.m_strName = p.m_strFirstName + " " + p.m_strLastName;
        if (Chance(20))
            p.m_strNickname = Word(4, 8);
        if (Chance(90))
            p.m_strEmail = Word(4, 8) + "." + Word(3, 6) + "@example.org";
        if (Chance(60)) {
            p.m_strHomeStreet = Street();
            p.m_strHomeCity = Word(5, 12);
            p.m_strHomePostalCode = Digits(5);
            p.m_strHomePhone = "+39 " + Digits(3) + " " + Digits(7);
        }
        if (Chance(30))
            p.m_strHomeState = Word(2, 2);
        if (Chance(40))
            p.m_strHomeCountry = Word(6, 12);
        if (Chance(5))
            p.m_strHomeFax = "+39 " + Digits(3) + " " + Digits(7);
        if (Chance(50))
            p.m_strCellular = "+39 3" + Digits(2) + " " + Digits(7);
        if (Chance(10))
            p.m_strPersonalWebPage = "http://www." + Word(5, 10) + ".example.net/";
        if (Chance(40)) {
            p.m_strBusinessStreet = Street();
            p.m_strBusinessCity = Word(5, 12);
            p.m_strBusinessPostalCode = Digits(5);
            p.m_strBusinessCountry = Word(6, 12);
            p.m_strBusinessPhone = "+39 0" + Digits(2) + " " + Digits(7);
            p.m_strCompany = Word(4, 10) + " " + Word(3, 8);
            p.m_strJobTitle = Word(5, 10) + " " + Word(4, 8);
            if (Chance(20))
                p.m_strBusinessFax = "+39 0" + Digits(2) + " " + Digits(7);
            if (Chance(20))
                p.m_strBusinessWebPage = "http://www." + Word(5, 10) + ".example.com/";
            if (Chance(30))
                p.m_strDepartment = Word(6, 12);
            if (Chance(10))
                p.m_strOfficeLocation = Word(4, 10);
        }
        if (Chance(2))
            p.m_strPager = Digits(8);
        if (Chance(33))
            p.m_strNotes = Text(Between(0, 200));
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
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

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
