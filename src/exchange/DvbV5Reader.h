#pragma once

#include "exchange/ImportedTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Reads a DVBv5 initial-tuning table: sections in brackets, one transponder each, of "KEY = VALUE"
// lines; "#" starts a comment. The first transponder's delivery system decides the kind; transponders
// of another kind, of a system no tuning file holds or without a value the receiver needs are
// skipped, and every key or value that has no place in the kind is left out; each is noted with its
// line. A section named otherwise than "CHANNEL" gives the transponder its comment. Never throws.
ImportedTable readDvbV5(std::string_view text, const std::string& source);
// The same for a file (readTableFile's failures are thrown).
ImportedTable readDvbV5File(const std::string& path);

// Whether a text looks like a DVBv5 table rather than an ".ini" list: a DELIVERY_SYSTEM key.
bool looksLikeDvbV5(std::string_view text);

} // namespace velmora
