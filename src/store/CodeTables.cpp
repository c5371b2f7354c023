#include "store/CodeTables.h"

namespace velmora {
const std::string* CodeTable::find(int32_t code) const {
    for (const CodeRow& r : rows)
        if (r.value == code)
            return &r.name;
    return nullptr;
}
CodeTables::CodeTables() = default;
std::string CodeTables::lookup(CodeTableId id, int32_t code, int) const {
    const std::string* s = (*this)[id].find(code);
    return s ? *s : std::string();
}
void CodeTables::clear() {
    for (auto& t : m_tables)
        t.rows.clear();
}
void loadExplanation(const std::string&, CodeTables&, const MessageSink&, const TextFn&) {}
}  // namespace velmora
