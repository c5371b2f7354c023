/*
 * Builds the message text from row ids: it first chooses the columns that stand for the key, then
 * finds each duplicate in the kind's rows and formats its cells through cellText. The tables are
 * only read. The ids must still match the rows in data, because a duplicate that is not found
 * there adds no text.
 */
#include "document/DuplicateText.h"

#include "document/CellText.h"
#include "lang/Catalogue.h"

namespace velmora {

std::string duplicatesMessage(Kind kind, const KindData& data, const std::vector<DuplicateRow>& duplicates,
                              const CodeTables& codes, bool markedInGrid) {
    if (duplicates.empty())
        return {};
    const KindDesc& desc = kindDesc(kind);
    // The key's first two columns as the grid shows them: a code by its name, a number grouped.
    std::vector<std::pair<const ColumnDesc*, const ColumnDesc*>> shown; // name, value
    for (size_t k = 0; k < desc.transponderKey.size() && k < 2; ++k) {
        const int slot = desc.transponderKey[k];
        const ColumnDesc* value = nullptr;
        const ColumnDesc* name = nullptr;
        for (const ColumnDesc& c : desc.transponder.columns) {
            if (c.type == ColumnType::Integer && c.slot == slot && c.attribute)
                value = &c;
            if (c.type == ColumnType::Lookup && c.slot == slot)
                name = &c;
        }
        // A key slot without an integer attribute column is left out; name may stay null, and the
        // number is then shown.
        if (value)
            shown.emplace_back(name, value);
    }
    constexpr size_t kNamed = 10;
    std::string list;
    size_t named = 0;
    for (const DuplicateRow& d : duplicates) {
        // Tested before the lookup, so ten found duplicates get no ellipsis, while twelve give ten
        // names and then "; …".
        if (named == kNamed) {
            list += "; …";
            break;
        }
        for (const EntryRow& e : data.entries) {
            if (e.id != d.entryId)
                continue;
            for (const TransponderRow& t : e.transponders) {
                if (t.id != d.transponderId)
                    continue;
                if (!list.empty())
                    list += "; ";
                list += e.texts[kNameSlot] + ":";
                // Without code tables (velmora-tool) a code shows as its number.
                for (const auto& [name, value] : shown) {
                    const std::string text = name ? cellText(*name, t, codes) : std::string();
                    list += " " + (text.empty() ? cellText(*value, t, codes) : text);
                }
                ++named;
            }
        }
    }
    // The count covers the whole list, including duplicates that were not named.
    return formatText(markedInGrid ? Msg::msgDuplicatesMarked : Msg::msgDuplicates,
                      {std::to_string(duplicates.size()), list});
}

} // namespace velmora
