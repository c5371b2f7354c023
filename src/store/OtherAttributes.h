#pragma once

#include "store/Kind.h"

#include <string>
#include <string_view>

namespace velmora {

// The attributes of a row the program has no column for (Rows.h: extra, ' name="value"' pairs as
// the file is written), as the detail panel shows them and takes them back: name="value" pairs
// parted by blanks, values written as in the file (with its entity references).

// The pairs for the panel: the kept form without the blank before the first pair.
std::string otherAttributesText(std::string_view extra);

// Why typed text could not be taken, and the part of it that shows it.
struct OtherAttributesProblem {
    enum class Reason {
        None,
        NotAPair,   // no name="value" (or name='value') there, or a value with "<" or a stray "&"
        HasAColumn, // an attribute the row has a field of its own for
        Twice,      // the same name twice
    };
    Reason reason = Reason::None;
    std::string part;
};

// The typed pairs in the kept form (' name="value"' each, values escaped as the writer escapes
// them; single quotes are taken too). On a problem returns false with out untouched.
bool parseOtherAttributes(const TableDesc& table, std::string_view text, std::string& out,
                          OtherAttributesProblem& problem);

} // namespace velmora
