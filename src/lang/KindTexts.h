#pragma once

#include "lang/Catalogue.h"
#include "store/Kind.h"

namespace velmora {

// The catalogue entries that speak of one kind and the names of its two status bars, so that each
// kind's questions, messages and bars are named once; its names and status-bar labels are in its
// description (store/Kind.h).
struct KindTexts {
    Msg unsavedQuestion;  // before its changes are replaced or left behind ("The satellite changes ...")
    Msg deleteQuestion;   // before its selected entries are deleted
    Msg noEntry;          // a transponder command while the kind has no entry
    Msg entryNoun;        // one entry in a message ("satellite 19.2E Astra")
    const char* entryBar; // objectName of the status bar of its entry page ("sbSatDetail")
    const char* transponderBar; // objectName of the status bar of its transponder page
};

// In the order of Kind: ATSC, cable, satellite, terrestrial.
inline constexpr KindTexts kKindTexts[] = {
    {Msg::dlgAExit, Msg::dlgAtscF8, Msg::msgNoATSCItem, Msg::msgEntryAtsc, "sbAtscDetail", "sbATransDetail"},
    {Msg::dlgCExit, Msg::dlgCableF8, Msg::msgNoCableItem, Msg::msgEntryCable, "sbCableDetail",
     "sbCTransDetail"},
    {Msg::dlgSExit, Msg::dlgSatF8, Msg::msgNoSatItem, Msg::msgEntrySat, "sbSatDetail", "sbSTransDetail"},
    {Msg::dlgTExit, Msg::dlgTerrF8, Msg::msgNoTerrItem, Msg::msgEntryTerr, "sbTerrDetail", "sbTTransDetail"},
};

static_assert(std::size(kKindTexts) == kKindCount, "the texts of every kind");

constexpr const KindTexts& kindTexts(Kind kind) {
    return kKindTexts[kindIndex(kind)];
}

} // namespace velmora
