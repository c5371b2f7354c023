#pragma once

#include "store/Kind.h"
#include "store/Rows.h"

#include <string_view>
#include <vector>

namespace velmora {

// True when a comment holds a transponder tag and therefore stands for inactive transponders.
bool holdsTransponder(std::string_view commentText);

// Reads the inactive transponders of one comment. Every "<transponder" tag gives one row, scanned
// on its own text up to the next tag: the tokens (split at any white space) after the first are
// tested for the kind's attribute names in scan order, and the text between the first two double
// quotes of a matching token is the value; any other name="value" token of the tag is kept as
// written in the row's extra attributes. The tokens after the one that closes the tag are the row's comment
// (of a tag never closed, the last token); text in front of the first tag becomes the comment of the first
// row. Rows come back without identity, active flag or cutting. Throws ConversionError for a value that is
// not an integer.
std::vector<TransponderRow> scanInactiveComment(const KindDesc& kind, std::string_view commentText);

}  // namespace velmora
