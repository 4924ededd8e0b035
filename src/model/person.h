#pragma once
// CPerson: one contact, 29 text fields held as the bytes the data file stores.
//
// The fields live in one heap block per contact: a width byte, the end offset of
// each field in the narrowest unsigned type that holds them (1, 2, 4 or 8 bytes),
// then the record as the data file stores it (each field's length prefix and its
// bytes). Loading and storing a record is then one copy, reading a field two
// offset loads and a prefix. A contact whose fields are all empty holds no block.
// Changing a field rebuilds the block, so an edit costs time in proportion to
// this contact only.

#include <array>
#include <cstddef>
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

    // The 29 field texts of a record, by field id - 1.
    using Fields = std::array<std::string_view, kFieldCount>;

    CPerson() noexcept = default;
    CPerson(const CPerson& other);
    CPerson& operator=(const CPerson& other);
    CPerson(CPerson&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    CPerson& operator=(CPerson&& other) noexcept;
    ~CPerson();

    // Sets all 29 fields to the empty text.
    void Clear() noexcept;

    // Reads or writes the 29 fields in field order, nothing else. A read that ends
    // early throws Archive::EndOfFile, keeps the fields read before the failing
    // one and leaves that one and the later ones as they were.
    void Serialize(Archive& ar);
    void Load(Archive& ar);
    void Store(Archive& ar) const;

    // The bytes of the field with identifier id (1..29); ids outside that range are a
    // programming error. The view stays valid until this contact is next changed.
    std::string_view Field(int id) const;
    // All 29 fields at once.
    Fields AllFields() const;
    // Replaces the field with identifier id (1..29) by value.
    void SetField(int id, std::string_view value);
    // Replaces all 29 fields at once (one allocation for the record). The texts may
    // point into this contact.
    void SetFields(const Fields& values);

    bool operator==(const CPerson& other) const;

    // Bytes of the heap block this contact owns (0 when every field is empty).
    std::size_t BlockSize() const;
    // Bytes Store writes for this contact.
    std::size_t StoredSize() const;

private:
    void Adopt(std::string_view record, const std::size_t* starts);

    // Width byte, end offsets, the record; nullptr when every field is empty.
    unsigned char* m_block = nullptr;
};
