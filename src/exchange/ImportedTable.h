#pragma once

#include "store/Kind.h"
#include "store/Rows.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Something a reader of another format did not take over as it stood, with the line it is on.
struct ImportNote {
    enum class Problem {
        UnknownKey,       // key: a key the format has but the tuning files have nothing for, or none at all
        NoCode,           // key = value: a value the kind has no code for (the transponder keeps the rest)
        NotNumber,        // key = value: a number that is not one, or out of range
        NoKind,           // value: a delivery system no tuning file holds; the transponder is skipped
        OtherKind,        // value: a delivery system of another kind than the file's first; skipped
        Missing,          // key: a transponder without a value the receiver needs; skipped
        NotTransponder,   // value: a line that is no transponder line
        UnknownField,     // key: the field's number, value: the field
        CountDiffers,     // key: the count the file gives, value: the lines found
        NotTransponderKey // key: a key outside any transponder section
    };
    long line = 0;
    Problem problem = Problem::UnknownKey;
    std::string key;
    std::string value;
};

// One entry's worth of transponders read from another format: a DVBv5 table or an ".ini" list.
struct ImportedTable {
    Kind kind = Kind::Satellite;
    std::string source;               // the file's name without its folder
    std::string name;                 // the entry's name
    std::optional<int32_t> position;  // satellites: tenths of a degree, west negative
    std::string countryCode;          // cables and terrestrial: ISO 3166 three-letter code, or empty
    std::vector<TransponderRow> rows; // in the order of the file; ids are given when they are added
    std::vector<ImportNote> notes;    // in the order of the lines
    bool kindKnown = false;           // whether any transponder named the kind
};

// The text of a note for the user: "Astra-19.2E, line 14: ...".
std::string noteText(const std::string& source, const ImportNote& note);

} // namespace velmora
