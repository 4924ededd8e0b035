#pragma once
// CPerson: one contact, 29 text fields held as the bytes the data file stores.

#include <string>
#include <string_view>

class Archive;

class CPerson final {
public:
    static constexpr int kFieldCount = 29;

    // Field identifiers: the position of a field in the record, 1 to 29.
    enum FieldId {
        FirstName = 1, LastName, MiddleName, Name, Nickname, Email,
        HomeStreet, HomeCity, HomePostalCode, HomeState, HomeCountry, HomePhone, HomeFax,
        Cellular, PersonalWebPage,
        BusinessStreet, BusinessCity, BusinessPostalCode, BusinessState, BusinessCountry,
        BusinessWebPage, BusinessPhone, BusinessFax, Pager,
        Company, JobTitle, Department, OfficeLocation, Notes,
    };

    CPerson() = default;
    CPerson(const CPerson&) = default;
    CPerson& operator=(const CPerson&) = default;
    CPerson(CPerson&&) noexcept = default;
    CPerson& operator=(CPerson&&) noexcept = default;

    // Sets all 29 fields to the empty text.
    void Clear();

    // Reads or writes the 29 fields in field order, nothing else. A read that ends
    // early throws Archive::EndOfFile and leaves the fields from the failing one on
    // as they were.
    void Serialize(Archive& ar);
    void Load(Archive& ar);
    void Store(Archive& ar) const;

    // The field with identifier id (1..29); ids outside that range are a programming error.
    std::string& Field(int id);
    const std::string& Field(int id) const;
    // Replaces the field with identifier id (1..29) by value.
    void SetField(int id, std::string_view value);

    bool operator==(const CPerson&) const = default;

    std::string m_strFirstName;
    std::string m_strLastName;
    std::string m_strMiddleName;
    std::string m_strName;
    std::string m_strNickname;
    std::string m_strEmail;
    std::string m_strHomeStreet;
    std::string m_strHomeCity;
    std::string m_strHomePostalCode;
    std::string m_strHomeState;
    std::string m_strHomeCountry;
    std::string m_strHomePhone;
    std::string m_strHomeFax;
    std::string m_strCellular;
    std::string m_strPersonalWebPage;
    std::string m_strBusinessStreet;
    std::string m_strBusinessCity;
    std::string m_strBusinessPostalCode;
    std::string m_strBusinessState;
    std::string m_strBusinessCountry;
    std::string m_strBusinessWebPage;
    std::string m_strBusinessPhone;
    std::string m_strBusinessFax;
    std::string m_strPager;
    std::string m_strCompany;
    std::string m_strJobTitle;
    std::string m_strDepartment;
    std::string m_strOfficeLocation;
    std::string m_strNotes;
};
