// libFuzzer target: the data-file reader on arbitrary bytes.
#include "model/datafile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<CPerson> persons;
    datafile::ReadPersons(bytes, persons);

    // The collection never holds more positions than the bytes could start
    // (every whole contact takes at least 29 bytes, the one being read at least one).
    if (size >= 2 && persons.size() > (size - 2 + CPerson::kFieldCount - 1) / CPerson::kFieldCount)
        std::abort();

    // Whatever was read, whole or partial, writes and reads back unchanged.
    const std::string written = datafile::WritePersons(persons);
    std::vector<CPerson> reread;
    if (datafile::ReadPersons(written, reread) != datafile::LoadStatus::Ok || reread != persons)
        std::abort();
    return 0;
}
