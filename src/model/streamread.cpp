#include "model/streamread.h"

#include <algorithm>
#include <ios>
#include <streambuf>

namespace {

void MarkFailed(std::istream& in)
{
    // A stream that throws on badbit gets no exception here: the caller asks for
    // the state, as after a short read.
    try {
        in.setstate(std::ios::badbit);
    } catch (const std::ios_base::failure&) {
    }
}

} // namespace

std::size_t ReadDelivered(std::istream& in, char* to, std::size_t count)
{
    using Traits = std::istream::traits_type;
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || buffer == nullptr) {
        in.setstate(std::ios::failbit);
        return 0;
    }
    std::size_t got = 0;
    try {
        // Only what the buffer already holds is taken at once: a refill that fails
        // then loses no byte it delivered before.
        while (got < count) {
            if (Traits::eq_int_type(buffer->sgetc(), Traits::eof())) {
                in.setstate(std::ios::eofbit | std::ios::failbit);
                break;
            }
            const std::streamsize ready = std::max<std::streamsize>(buffer->in_avail(), 1);
            const auto take = static_cast<std::streamsize>(std::min<std::size_t>(static_cast<std::size_t>(ready), count - got));
            const std::streamsize taken = buffer->sgetn(to + got, take);
            if (taken <= 0) {
                in.setstate(std::ios::eofbit | std::ios::failbit);
                break;
            }
            got += static_cast<std::size_t>(taken);
        }
    } catch (...) {
        MarkFailed(in);
    }
    return got;
}
