#pragma once

#include "store/Kind.h"
#include "store/Rows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The value of a transponder attribute by its name in the file: from its column where the kind has
// one, otherwise from the attributes kept as written (a terrestrial plp_id, an ATSC system).
std::optional<int32_t> transponderAttribute(const KindDesc& kind, const TransponderRow& row,
                                            std::string_view attribute);
// Sets an attribute by its name: its column where the kind has one, else a kept attribute (replacing
// one of that name).
void setTransponderAttribute(const KindDesc& kind, TransponderRow& row, std::string_view attribute,
                             int32_t value);

// Whether two transponders hold the same values in every attribute, kept ones included: the test
// for a duplicate an import skips.
bool sameTransponder(const KindDesc& kind, const TransponderRow& a, const TransponderRow& b);

// The attribute names a transponder of the kind has, in written order, followed by those that
// other formats fill and the kind keeps as written attributes.
std::vector<std::string> transponderAttributeNames(const KindDesc& kind);

} // namespace velmora
