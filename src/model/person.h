#pragma once
// CPerson: one contact, 29 text fields held as the bytes the data file stores.

#include <array>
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

    // The bytes of the field with identifier id (1..29); ids outside that range are a
    // programming error. The view stays valid until this contact is next changed.
    std::string_view Field(int id) const;
    // Replaces the field with identifier id (1..29) by value.
    void SetField(int id, std::string_view value);

    bool operator==(const CPerson&) const = default;

private:
    std::array<std::string, kFieldCount> m_fields;
};
