#include "model/person.h"

#include "platform/archive.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr std::size_t kCount = CPerson::kFieldCount;

// The width byte: the offsets' width in its low bits, and a mark for a block
// holding a field the data file cannot (2^32 bytes or more).
constexpr unsigned char kWidthMask = 0x0F;
constexpr unsigned char kTooLongForFile = 0x80;

// A record of 29 empty fields: one zero length byte each.
constexpr std::size_t kEmptyRecordSize = kCount;
constexpr char kEmptyRecord[kEmptyRecordSize] = {};

// Length prefixes as the data file writes them: one byte below 0xFF, 0xFF and a
// 16-bit length below 0xFFFE, 0xFF 0xFFFF and a 32-bit length above. A field too
// long for the file gets the in-memory prefix FF FE FF (its length comes from the
// offsets); the file's reader takes FF FE as UTF-16, so Store refuses such a block.
std::size_t PrefixSizeFor(std::size_t length)
{
    if (length < 0xFF)
        return 1;
    if (length < 0xFFFE)
        return 3;
    if (length <= 0xFFFFFFFFu)
        return 7;
    return 3;
}

std::size_t PutPrefix(unsigned char* at, std::size_t length)
{
    if (length < 0xFF) {
        at[0] = static_cast<unsigned char>(length);
        return 1;
    }
    at[0] = 0xFF;
    if (length < 0xFFFE) {
        at[1] = static_cast<unsigned char>(length & 0xFF);
        at[2] = static_cast<unsigned char>(length >> 8);
        return 3;
    }
    if (length > 0xFFFFFFFFu) {
        at[1] = 0xFE;
        at[2] = 0xFF;
        return 3;
    }
    at[1] = at[2] = 0xFF;
    for (std::size_t b = 0; b < 4; ++b)
        at[3 + b] = static_cast<unsigned char>(length >> (8 * b) & 0xFF);
    return 7;
}

std::size_t PrefixSizeAt(const unsigned char* at)
{
    if (at[0] != 0xFF)
        return 1;
    return at[1] == 0xFF && at[2] == 0xFF ? 7 : 3;
}

// The narrowest offset that holds every end offset of a record of size bytes.
std::size_t WidthFor(std::size_t size)
{
    if (size <= 0xFF)
        return 1;
    if (size <= 0xFFFF)
        return 2;
    if (size <= 0xFFFFFFFFu)
        return 4;
    return 8;
}

template <typename T>
std::size_t LoadEnd(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return static_cast<std::size_t>(value);
}

template <typename T>
void PutEnd(unsigned char* at, std::size_t value)
{
    const auto narrowed = static_cast<T>(value);
    std::memcpy(at, &narrowed, sizeof narrowed);
}

std::size_t WidthOf(const unsigned char* block)
{
    return block[0] & kWidthMask;
}

// End offset (in the record) of the field at index 0..28.
std::size_t EndAt(const unsigned char* block, std::size_t width, std::size_t index)
{
    const unsigned char* at = block + 1 + index * width;
    switch (width) {
    case 1:
        return *at;
    case 2:
        return LoadEnd<std::uint16_t>(at);
    case 4:
        return LoadEnd<std::uint32_t>(at);
    default:
        return LoadEnd<std::uint64_t>(at);
    }
}

// The end offsets of a record read from the file: each field ends where the next
// one's prefix starts, the last at the record's end.
template <typename T>
void PutEnds(unsigned char* block, const std::size_t* starts, std::size_t size)
{
    unsigned char* at = block + 1;
    for (std::size_t index = 1; index < kCount; ++index, at += sizeof(T))
        PutEnd<T>(at, starts[index]);
    PutEnd<T>(at, size);
}

// Writes the end offsets and the record of values into block; true when a
// value is too long for the data file.
template <typename T>
bool EncodeFields(unsigned char* block, const CPerson::Fields& values)
{
    unsigned char* ends = block + 1;
    unsigned char* record = ends + kCount * sizeof(T);
    bool tooLong = false;
    std::size_t end = 0;
    for (std::size_t index = 0; index < kCount; ++index, ends += sizeof(T)) {
        const std::string_view value = values[index];
        const std::size_t length = value.size();
        if (length < 0xFF) {
            record[end++] = static_cast<unsigned char>(length);
        } else {
            tooLong |= length > 0xFFFFFFFFu;
            end += PutPrefix(record + end, length);
        }
        if (length != 0)
            std::memcpy(record + end, value.data(), length);
        end += length;
        PutEnd<T>(ends, end);
    }
    return tooLong;
}

unsigned char* RecordOf(unsigned char* block, std::size_t width)
{
    return block + 1 + kCount * width;
}

// The text of the field whose encoding spans [begin, end) of the record.
std::string_view TextBetween(const unsigned char* record, std::size_t begin, std::size_t end)
{
    const unsigned char* at = record + begin;
    const std::size_t prefix = PrefixSizeAt(at);
    return {reinterpret_cast<const char*>(at + prefix), end - begin - prefix};
}

unsigned char* Allocate(std::size_t size)
{
    return static_cast<unsigned char*>(::operator new(size));
}

void Release(unsigned char* block) noexcept
{
    ::operator delete(block);
}

} // namespace

CPerson::CPerson(const CPerson& other)
{
    if (const std::size_t size = other.BlockSize()) {
        m_block = Allocate(size);
        std::memcpy(m_block, other.m_block, size);
    }
}

CPerson& CPerson::operator=(const CPerson& other)
{
    if (this != &other) {
        // The copy is made before the old block goes, so a failed allocation
        // leaves this contact as it was.
        CPerson copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CPerson& CPerson::operator=(CPerson&& other) noexcept
{
    if (this != &other) {
        Release(m_block);
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

CPerson::~CPerson()
{
    Release(m_block);
}

void CPerson::Clear() noexcept
{
    Release(m_block);
    m_block = nullptr;
}

std::size_t CPerson::StoredSize() const
{
    if (m_block == nullptr)
        return kEmptyRecordSize;
    return EndAt(m_block, WidthOf(m_block), kCount - 1);
}

std::size_t CPerson::BlockSize() const
{
    if (m_block == nullptr)
        return 0;
    return 1 + kCount * WidthOf(m_block) + StoredSize();
}

std::string_view CPerson::Field(int id) const
{
    assert(id >= 1 && id <= kFieldCount);
    if (m_block == nullptr)
        return {};
    const auto index = static_cast<std::size_t>(id - 1);
    const std::size_t width = WidthOf(m_block);
    const std::size_t begin = index == 0 ? 0 : EndAt(m_block, width, index - 1);
    return TextBetween(RecordOf(m_block, width), begin, EndAt(m_block, width, index));
}

CPerson::Fields CPerson::AllFields() const
{
    Fields fields{};
    if (m_block == nullptr)
        return fields;
    const std::size_t width = WidthOf(m_block);
    const unsigned char* record = RecordOf(m_block, width);
    std::size_t begin = 0;
    for (std::size_t index = 0; index < kCount; ++index) {
        const std::size_t end = EndAt(m_block, width, index);
        fields[index] = TextBetween(record, begin, end);
        begin = end;
    }
    return fields;
}

void CPerson::SetField(int id, std::string_view value)
{
    assert(id >= 1 && id <= kFieldCount);
    Fields fields = AllFields();
    fields[static_cast<std::size_t>(id - 1)] = value;
    SetFields(fields);
}

void CPerson::SetFields(const Fields& values)
{
    std::size_t size = 0;
    for (const std::string_view value : values)
        size += PrefixSizeFor(value.size()) + value.size();
    if (size == kEmptyRecordSize) {
        Clear();
        return;
    }
    const std::size_t width = WidthFor(size);
    unsigned char* block = Allocate(1 + kCount * width + size);
    // The values may point into the old block: it is released only once they
    // have been copied.
    bool tooLong = false;
    switch (width) {
    case 1:
        tooLong = EncodeFields<std::uint8_t>(block, values);
        break;
    case 2:
        tooLong = EncodeFields<std::uint16_t>(block, values);
        break;
    case 4:
        tooLong = EncodeFields<std::uint32_t>(block, values);
        break;
    default:
        tooLong = EncodeFields<std::uint64_t>(block, values);
        break;
    }
    block[0] = static_cast<unsigned char>(width | (tooLong ? kTooLongForFile : 0));
    Release(m_block);
    m_block = block;
}

// Takes a record read from the data file as it stands; starts[i] is where field
// i's prefix begins in it.
void CPerson::Adopt(std::string_view record, const std::size_t* starts)
{
    if (record.size() == kEmptyRecordSize) {
        Clear();
        return;
    }
    const std::size_t width = WidthFor(record.size());
    unsigned char* block = Allocate(1 + kCount * width + record.size());
    block[0] = static_cast<unsigned char>(width);
    switch (width) {
    case 1:
        PutEnds<std::uint8_t>(block, starts, record.size());
        break;
    case 2:
        PutEnds<std::uint16_t>(block, starts, record.size());
        break;
    case 4:
        PutEnds<std::uint32_t>(block, starts, record.size());
        break;
    default:
        PutEnds<std::uint64_t>(block, starts, record.size());
        break;
    }
    std::memcpy(RecordOf(block, width), record.data(), record.size());
    Release(m_block);
    m_block = block;
}

bool CPerson::operator==(const CPerson& other) const
{
    return AllFields() == other.AllFields();
}

void CPerson::Serialize(Archive& ar)
{
    if (ar.IsLoading())
        Load(ar);
    else
        Store(ar);
}

void CPerson::Load(Archive& ar)
{
    std::size_t starts[kCount];
    std::string_view record;
    if (ar.TakePlainStrings(kCount, starts, record)) {
        Adopt(record, starts);
        return;
    }
    // A UTF-16 string to convert, a length in a longer form than needed, or bytes
    // that end inside the record: field by field, from the fields as they are.
    std::array<std::string, kCount> texts;
    const Fields old = AllFields();
    for (std::size_t index = 0; index < kCount; ++index)
        texts[index].assign(old[index]);
    auto keep = [this, &texts] {
        Fields fields;
        for (std::size_t index = 0; index < kCount; ++index)
            fields[index] = texts[index];
        SetFields(fields);
    };
    try {
        // A failing read leaves its target unchanged.
        for (std::string& text : texts)
            ar.ReadString(text);
    } catch (const Archive::EndOfFile&) {
        keep();
        throw;
    }
    keep();
}

void CPerson::Store(Archive& ar) const
{
    if (m_block == nullptr) {
        ar.WriteRaw({kEmptyRecord, kEmptyRecordSize});
        return;
    }
    if (m_block[0] & kTooLongForFile)
        throw std::length_error("archive: string too long for the data file");
    ar.WriteRaw({reinterpret_cast<const char*>(RecordOf(m_block, WidthOf(m_block))), StoredSize()});
}
