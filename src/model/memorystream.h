#pragma once
// MemoryStreamBuffer: an istream source over bytes in memory, which it does not
// copy (the bytes must outlive it). Seekable like a file. Standard C++ only.

#include <ios>
#include <streambuf>
#include <string_view>

class MemoryStreamBuffer final : public std::streambuf {
public:
    explicit MemoryStreamBuffer(std::string_view bytes)
    {
        // Only read from: the get area's pointers are not const.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios::seekdir dir, std::ios::openmode) override
    {
        char* base = dir == std::ios::beg ? eback() : dir == std::ios::cur ? gptr() : egptr();
        if (offset < eback() - base || offset > egptr() - base)
            return pos_type(off_type(-1));
        setg(eback(), base + offset, egptr());
        return pos_type(gptr() - eback());
    }
    pos_type seekpos(pos_type position, std::ios::openmode which) override
    {
        return seekoff(off_type(position), std::ios::beg, which);
    }
};
