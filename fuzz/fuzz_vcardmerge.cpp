// libFuzzer target: the sync folder's merge on arbitrary bytes (what it must hold
// is in vcardmergechecks.h).
#include "vcardmergechecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string fault = vcardmergechecks::Fault({reinterpret_cast<const char*>(data), size});
    if (!fault.empty()) {
        std::fprintf(stderr, "vcardmerge: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
