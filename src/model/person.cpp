#include "model/person.h"

#include "platform/archive.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace {

constexpr std::size_t kCount = CPerson::kFieldCount;

// The narrowest offset that holds every end offset of a record of total bytes.
std::size_t WidthFor(std::size_t total)
{
    if (total <= 0xFF)
        return 1;
    if (total <= 0xFFFF)
        return 2;
    if (total <= 0xFFFFFFFFu)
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

// End offset of the field at index (0..28) in a block of the given width.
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

void SetEndAt(unsigned char* block, std::size_t width, std::size_t index, std::size_t value)
{
    unsigned char* at = block + 1 + index * width;
    switch (width) {
    case 1:
        *at = static_cast<unsigned char>(value);
        break;
    case 2:
        PutEnd<std::uint16_t>(at, value);
        break;
    case 4:
        PutEnd<std::uint32_t>(at, value);
        break;
    default:
        PutEnd<std::uint64_t>(at, value);
        break;
    }
}

const char* TextsOf(const unsigned char* block, std::size_t width)
{
    return reinterpret_cast<const char*>(block + 1 + kCount * width);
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

std::size_t CPerson::BlockSize() const
{
    if (m_block == nullptr)
        return 0;
    const std::size_t width = m_block[0];
    return 1 + kCount * width + EndAt(m_block, width, kCount - 1);
}

std::string_view CPerson::Field(int id) const
{
    assert(id >= 1 && id <= kFieldCount);
    if (m_block == nullptr)
        return {};
    const auto index = static_cast<std::size_t>(id - 1);
    const std::size_t width = m_block[0];
    const std::size_t begin = index == 0 ? 0 : EndAt(m_block, width, index - 1);
    const std::size_t end = EndAt(m_block, width, index);
    return {TextsOf(m_block, width) + begin, end - begin};
}

CPerson::Fields CPerson::AllFields() const
{
    Fields fields{};
    if (m_block == nullptr)
        return fields;
    const std::size_t width = m_block[0];
    const char* texts = TextsOf(m_block, width);
    std::size_t begin = 0;
    for (std::size_t index = 0; index < kCount; ++index) {
        const std::size_t end = EndAt(m_block, width, index);
        fields[index] = {texts + begin, end - begin};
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
    std::size_t total = 0;
    for (const std::string_view value : values)
        total += value.size();
    if (total == 0) {
        Clear();
        return;
    }
    const std::size_t width = WidthFor(total);
    unsigned char* block = Allocate(1 + kCount * width + total);
    block[0] = static_cast<unsigned char>(width);
    // The values may point into the old block: it is released only once they
    // have been copied.
    char* texts = const_cast<char*>(TextsOf(block, width));
    std::size_t end = 0;
    for (std::size_t index = 0; index < kCount; ++index) {
        const std::string_view value = values[index];
        if (!value.empty())
            std::memcpy(texts + end, value.data(), value.size());
        end += value.size();
        SetEndAt(block, width, index, end);
    }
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
    Fields views;
    if (ar.ReadPlainStrings(views.data(), views.size())) {
        SetFields(views);
        return;
    }
    // A UTF-16 string to convert, or bytes that end inside the record: field by
    // field, starting from the fields as they are.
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
    const Fields fields = AllFields();
    ar.WriteStrings(fields.data(), fields.size());
}
