/*
 * Picks the reader for a text by its content and completes the result from the file's name. DVBv5
 * is tested first, and such a table takes its name, position and country from source. An ".ini"
 * list keeps what it states and borrows only what it lacks.
 */
#include "exchange/ImportFile.h"

#include "base/Errors.h"
#include "exchange/DvbV5Reader.h"
#include "exchange/IniListReader.h"
#include "exchange/TableNaming.h"
#include "exchange/TextFiles.h"
#include "lang/Catalogue.h"

#include <strings.h>

namespace velmora {

namespace {

bool holdsSection(std::string_view text, std::string_view section) {
    // The size test keeps the look at the closing bracket inside the text: for "DVB", "[DVB]"
    // leaves 5 characters, more than 4, and the bracket is at offset 4.
    for (size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1))
        if (text.size() - at > section.size() + 1 &&
            strncasecmp(text.data() + at + 1, section.data(), section.size()) == 0 &&
            text[at + 1 + section.size()] == ']')
            return true;
    return false;
}

} // namespace

ImportedTable readImportText(std::string_view text, const std::string& source) {
    if (looksLikeDvbV5(text)) {
        ImportedTable t = readDvbV5(text, source);
        const TableName name = tableName(t.kind, source);
        t.name = name.name;
        t.position = name.position;
        t.countryCode = name.countryCode;
        return t;
    }
    if (holdsSection(text, "DVB") || holdsSection(text, "SATTYPE")) {
        ImportedTable t = readIniList(text, source);
        // A list with its own position never gets here, as readIniList then builds a name that is
        // not empty.
        if (!t.position || t.name.empty()) {
            std::string stem = source;
            if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0)
                stem.erase(dot);
            const TableName name = tableName(Kind::Satellite, stem);
            if (!t.position)
                t.position = name.position;
            // A list's name that merely repeats the position just taken from the file's name gives
            // way to the fuller one.
            if (t.name.empty() || (t.position && t.name == positionText(*t.position)))
                t.name = name.name;
        }
        return t;
    }
    throw VelmoraError(formatText(Msg::msgImpUnknownFormat, {source}));
}

ImportedTable readImportFile(const std::string& path) {
    return readImportText(readTableFile(path), baseName(path));
}

} // namespace velmora
