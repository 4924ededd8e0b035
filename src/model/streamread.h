#pragma once
// Reading an istream in blocks without losing bytes to a failing read. Standard C++ only.

#include <cstddef>
#include <istream>

// Reads up to count bytes of in into to and returns how many it read. It stops
// short only where the stream ends or fails, and marks in then as istream::read
// would (eofbit and failbit, or badbit). Unlike istream::read it keeps what the
// stream delivered before a read that failed (read drops the whole call's bytes),
// so what is read before a read error does not depend on how much was asked at once.
std::size_t ReadDelivered(std::istream& in, char* to, std::size_t count);
