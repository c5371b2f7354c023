/*
 * Turns a reader's note into a catalogue message. The problem decides which of key and value the
 * message takes and in what order, so a new Problem needs a case here as well as a message.
 */
#include "exchange/ImportedTable.h"

#include "lang/Catalogue.h"

namespace velmora {

std::string noteText(const std::string& source, const ImportNote& note) {
    using P = ImportNote::Problem;
    const std::string line = std::to_string(note.line);
    // Without a default label, compilers can warn of an enumerator that has no case; a value
    // outside the enumeration ends in the empty text below.
    switch (note.problem) {
    case P::UnknownKey:
        return formatText(Msg::msgImpUnknownKey, {source, line, note.key});
    case P::NoCode:
        return formatText(Msg::msgImpNoCode, {source, line, note.key, note.value});
    case P::NotNumber:
        return formatText(Msg::msgImpNotNumber, {source, line, note.key, note.value});
    case P::NoKind:
        return formatText(Msg::msgImpNoKind, {source, line, note.value});
    case P::OtherKind:
        // The value, the delivery system, goes before the key here, unlike in the other cases.
        return formatText(Msg::msgImpOtherKind, {source, line, note.value, note.key});
    case P::Missing:
        return formatText(Msg::msgImpMissing, {source, line, note.key});
    case P::NotTransponder:
        return formatText(Msg::msgImpNotLine, {source, line, note.value});
    case P::UnknownField:
        return formatText(Msg::msgImpField, {source, line, note.key, note.value});
    case P::CountDiffers:
        // The line is left out of the arguments, as the mismatch concerns the whole list.
        return formatText(Msg::msgImpCount, {source, note.key, note.value});
    case P::NotTransponderKey:
        return formatText(Msg::msgImpOutside, {source, line, note.key});
    }
    return {};
}

} // namespace velmora
