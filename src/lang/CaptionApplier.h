#pragma once

#include "lang/CaptionRules.h"
#include "lang/CaptionTargets.h"
#include "lang/Catalogue.h"

namespace velmora {

// Puts one language's texts on the controls of the main window, group by group, following the
// caption rules. Every key is looked up on its own: a key the language does not provide (or that
// cannot be read) gives its targets the English default and never affects another key.
//
// Words rules: a text of one to three words is laid out on one or two lines (WordCaption.h); a text
// with no word or more than three leaves the target as it is, and a label's position with it. The
// English default of a words rule is set as it stands and never moves a label.
class CaptionApplier {
public:
    explicit CaptionApplier(CaptionTargets& targets) : m_targets(targets) {}

    void applyPageTexts(const LanguageLookup& lookup);
    void applyNavBarTexts(const LanguageLookup& lookup);
    // Also the notice box: its three paragraphs, each falling back to English on its own.
    void applyLabelTexts(const LanguageLookup& lookup);
    void applyButtonTexts(const LanguageLookup& lookup);
    void applyCheckBoxTexts(const LanguageLookup& lookup);
    // Fills the catalogue's status texts and writes the status bars: the kind label and current entry
    // name of the current kind into panels 0 and 1 of the main bar (left alone for an unknown kind),
    // the format text and encoding into its panel 2, the bare "opened file" text into the file status
    // panel of each delivery entry page (its colour stays), then the key hints.
    void applyStatusBarTexts(const LanguageLookup& lookup);
    void applyComboBoxTexts(const LanguageLookup& lookup);
    void applyGridTexts(const LanguageLookup& lookup);

    // The main status bar and its panels.
    static constexpr std::string_view kMainStatusBar = "dxsbMain";
    static constexpr int kKindPanel = 0;
    static constexpr int kEntryPanel = 1;
    static constexpr int kFormatPanel = 2;
    // The file status panel of the delivery entry status bars.
    static constexpr int kFileStatusPanel = 6;

private:
    void applyGroup(CaptionGroup group, const LanguageLookup& lookup);
    void applyRule(const CaptionRule& rule, const LanguageLookup& lookup);

    CaptionTargets& m_targets;
};

// The label of a tuning kind in the main status bar, the same in every language; empty for a number
// that is no kind.
std::string_view kindStatusLabel(int kind);

} // namespace velmora
