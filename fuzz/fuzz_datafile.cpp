// libFuzzer target: the data-file reader on arbitrary bytes.
#include "model/datafile.h"
#include "platform/archive.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<CPerson> persons;
    datafile::ReadPersons(bytes, persons);

    // The collection never holds more positions than the bytes could start
    // (every whole contact takes at least 29 bytes, the one being read at least one).
    if (size >= 2 && persons.size() > (size - 2 + CPerson::kFieldCount - 1) / CPerson::kFieldCount)
        std::abort();

    // Whatever was read, whole or partial, writes and reads back unchanged, and
    // writes the bytes that storing each field on its own gives.
    const std::string written = datafile::WritePersons(persons);
    std::string expected;
    auto ar = Archive::Storing(expected);
    ar.WriteCount(static_cast<std::uint32_t>(persons.size()));
    for (const CPerson& person : persons) {
        for (int id = 1; id <= CPerson::kFieldCount; ++id)
            ar.WriteString(person.Field(id));
        // A copy and a contact rebuilt field by field are the same contact.
        CPerson copy = person;
        CPerson rebuilt;
        for (int id = CPerson::kFieldCount; id >= 1; --id)
            rebuilt.SetField(id, person.Field(id));
        if (!(copy == person) || !(rebuilt == person) || rebuilt.BlockSize() != person.BlockSize())
            std::abort();
    }
    if (written != expected)
        std::abort();
    std::vector<CPerson> reread;
    if (datafile::ReadPersons(written, reread) != datafile::LoadStatus::Ok || reread != persons)
        std::abort();
    return 0;
}
