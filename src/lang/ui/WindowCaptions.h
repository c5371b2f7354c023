#pragma once

#include "lang/Catalogue.h"

#include <QString>
#include <optional>

namespace velmora {

class TFMain;

// The captions of the main window's controls: page tabs, navigation bar, labels, buttons, check
// boxes, status bar panels and grid columns. Every text comes from the language lookup by group
// and key; a key the lookup does not give falls back to its English text. This is the one place
// where these captions are set, so that a language change sets them all again.
class WindowCaptions {
public:
    static void apply(TFMain& window, const LanguageLookup& lookup);

    static void SetLangPage(TFMain& window, const LanguageLookup& lookup);
    static void SetLangNavbars(TFMain& window, const LanguageLookup& lookup);
    static void SetLangLabels(TFMain& window, const LanguageLookup& lookup);
    static void SetLangButtons(TFMain& window, const LanguageLookup& lookup);
    static void SetLangCheckBoxes(TFMain& window, const LanguageLookup& lookup);
    // The window's side of the status bars; the status texts of the catalogue must be filled first.
    static void SetLangStatusBars(TFMain& window, const LanguageLookup& lookup);
    static void SetLangGrids(TFMain& window, const LanguageLookup& lookup);

    // A caption split into at most two lines: one word stays, two words go on two lines, three put
    // the last two together on the second line. Nothing for no word or more than three. A part in
    // double quotes is one word ("" inside it stands for one quote).
    static std::optional<QString> wordsCaption(const QString& text);
};

} // namespace velmora
