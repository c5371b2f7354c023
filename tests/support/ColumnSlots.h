#pragma once

#include "store/Kind.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::test {

// The slot of a column of a kind's entry or transponder table, found by the column's name in the
// kind description ("symbol_rate", "MyActive", "CSatFeed"): a test names the value it looks at
// instead of counting slots. An unknown name throws, so a renamed column fails the test loudly.
inline int columnSlot(Kind kind, bool transponders, std::string_view column) {
    const KindDesc& desc = kindDesc(kind);
    const ColumnDesc* found = findColumn(transponders ? desc.transponder : desc.entry, column);
    if (found == nullptr)
        throw std::logic_error("no column " + std::string(column) + " in " + desc.rootElement);
    return found->slot;
}
inline int entrySlot(Kind kind, std::string_view column) {
    return columnSlot(kind, false, column);
}
inline int transponderSlot(Kind kind, std::string_view column) {
    return columnSlot(kind, true, column);
}

} // namespace velmora::test
