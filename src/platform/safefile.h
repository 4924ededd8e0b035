#pragma once
// safefile: whole-file writes that never leave a half-written file behind, with
// the system's own reason when they fail. A file that did not exist before is
// created readable by its owner only (contacts are private); a replaced file
// keeps its mode.

#include <QString>
#include <string_view>

namespace safefile {

// Writes bytes to path through a temporary file beside it that replaces path only
// once it is complete. False when path is unchanged; error then says why.
bool Write(const QString& path, std::string_view bytes, QString* error = nullptr);

// Copies the file at from to to the same way, reading it in pieces (no copy of
// the whole file is held in memory).
bool Copy(const QString& from, const QString& to, QString* error = nullptr);

// The first name of base, base.1, base.2, ... (or, when base ends in suffix, the
// numbers go before suffix) where nothing exists, not even a dangling link.
QString FreeName(const QString& base, const QString& suffix = {});

} // namespace safefile
