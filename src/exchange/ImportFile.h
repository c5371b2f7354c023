#pragma once

#include "exchange/ImportedTable.h"

#include <string>
#include <string_view>

namespace velmora {

// Reads a DVBv5 table or an ".ini" satellite list, told apart by their content. A DVBv5 table's
// entry is named after its file ("Astra-19.2E" -> "19.2E Astra" at 192, "de-Berlin" ->
// "Berlin (Germany)", country DEU); a list names its own, and takes the file's name where it has
// none. Throws FileError (readTableFile) or VelmoraError (msgImpUnknownFormat) for a file of
// neither format.
ImportedTable readImportFile(const std::string& path);
// The same for bytes already read; source is the file's name.
ImportedTable readImportText(std::string_view text, const std::string& source);

} // namespace velmora
