#pragma once
// The bytes of an import file as its parsers read them: UTF-16 with a byte-order
// mark (either order) is decoded to UTF-8 while it is read, in a fixed buffer;
// anything else is passed on unchanged (bytes are kept as they are).

#include <istream>
#include <memory>

// Takes raw positioned at the file's start. A stream that reads UTF-16 is not
// seekable; a read error of raw is a read error (badbit) of the result.
std::unique_ptr<std::istream> DecodedImportStream(std::unique_ptr<std::istream> raw);
