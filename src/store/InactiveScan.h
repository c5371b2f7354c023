#pragma once

#include "store/Kind.h"
#include "store/Rows.h"

#include <cstdint>
#include <string>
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
// not an integer, placed with its attribute, its value and as its line the lines of the comment before
// it (file, entry and the comment's own line are the caller's to fill in).
std::vector<TransponderRow> scanInactiveComment(const KindDesc& kind, std::string_view commentText);

// Which of the kind's transponder names (its scan order) a token contains, as a bit per name.
// Every name has a letter and no double quote, so in a token such as frequency="123" a name can
// only stand before the first quote; the names in that part are looked up once per distinct text
// and kept, which spares a search for every name in every token of a long file or paste.
class ScanNames {
public:
    struct Name {
        std::string_view name;
        int slot;
    };
    explicit ScanNames(const KindDesc& kind);

    uint32_t in(std::string_view token);
    const std::vector<Name>& all() const { return m_all; }

private:
    uint32_t search(std::string_view text) const;

    static constexpr size_t kKeep = 64;
    std::vector<Name> m_all;
    std::vector<std::pair<std::string, uint32_t>> m_known;
};

// scanInactiveComment for many comments in turn, keeping what it learnt about the names.
class InactiveScanner {
public:
    explicit InactiveScanner(const KindDesc& kind) : m_kind(kind), m_names(kind) {}
    std::vector<TransponderRow> scan(std::string_view commentText);

private:
    TransponderRow scanOne(std::string_view segment);

    const KindDesc& m_kind;
    ScanNames m_names;
    std::vector<std::string_view> m_tokens;
};

} // namespace velmora
