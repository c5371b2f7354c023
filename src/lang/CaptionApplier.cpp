#include "lang/CaptionApplier.h"

#include "lang/WordCaption.h"
#include "store/Kind.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

std::string_view kindStatusLabel(int kind) {
    if (kind < static_cast<int>(Kind::Atsc) || kind > static_cast<int>(Kind::Terrestrial))
        return {};
    return kindDesc(static_cast<Kind>(kind)).statusLabel;
}

void CaptionApplier::applyRule(const CaptionRule& rule, const LanguageLookup& lookup) {
    // Whatever goes wrong with one key only gives that key's targets their English default.
    const std::optional<std::string> found = lookUpKey(lookup, captionGroupName(rule.group), rule.key);
    const std::string text = found ? *found : std::string(rule.english);
    const std::vector<std::string_view> targets = rule.targets();

    switch (rule.kind) {
    case CaptionKind::Plain:
        for (std::string_view target : targets)
            m_targets.setCaption(target, text);
        break;
    case CaptionKind::Words:
    case CaptionKind::WordsPosition: {
        if (!found) {
            for (std::string_view target : targets)
                m_targets.setCaption(target, text);
            break;
        }
        const std::optional<WordCaption> caption = wordCaption(*found);
        if (!caption)
            break;
        const std::string shown = caption->text();
        for (std::string_view target : targets) {
            if (rule.kind == CaptionKind::WordsPosition)
                m_targets.setLabelTop(target, caption->labelTop());
            m_targets.setCaption(target, shown);
        }
        break;
    }
    case CaptionKind::EmptyGridText:
        // The English default already carries its angle brackets.
        for (std::string_view target : targets)
            m_targets.setEmptyGridText(target, found ? "<" + text + ">" : text);
        break;
    case CaptionKind::FooterText:
        for (std::string_view target : targets)
            m_targets.setFooterText(target, rule.index, text);
        break;
    case CaptionKind::StatusPanel:
        for (std::string_view target : targets)
            m_targets.setPanelText(target, rule.index, text);
        break;
    case CaptionKind::ListColumn:
        for (std::string_view target : targets)
            m_targets.setListColumnCaption(target, text);
        break;
    case CaptionKind::Notice:
        // Gathered by applyLabelTexts, which writes the whole box at once.
        break;
    }
}

void CaptionApplier::applyGroup(CaptionGroup group, const LanguageLookup& lookup) {
    for (const CaptionRule& rule : captionRules())
        if (rule.group == group)
            applyRule(rule, lookup);
}

void CaptionApplier::applyPageTexts(const LanguageLookup& lookup) {
    applyGroup(CaptionGroup::Page, lookup);
}

void CaptionApplier::applyNavBarTexts(const LanguageLookup& lookup) {
    applyGroup(CaptionGroup::NavBar, lookup);
}

void CaptionApplier::applyLabelTexts(const LanguageLookup& lookup) {
    std::vector<std::string> notice;
    std::string_view noticeBox;
    for (const CaptionRule& rule : captionRules()) {
        if (rule.group != CaptionGroup::Label)
            continue;
        if (rule.kind != CaptionKind::Notice) {
            applyRule(rule, lookup);
            continue;
        }
        // The box is written once, with all its paragraphs; each falls back to English on its own.
        // Whatever goes wrong with one key only gives that key's targets their English default.
        const std::optional<std::string> found = lookUpKey(lookup, captionGroupName(rule.group), rule.key);
        const std::size_t paragraph = static_cast<std::size_t>(rule.index);
        if (notice.size() < paragraph + 1)
            notice.resize(paragraph + 1);
        notice[paragraph] = found ? *found : std::string(rule.english);
        noticeBox = rule.targetList;
    }
    if (!noticeBox.empty())
        m_targets.setNotice(noticeBox, notice);
}

void CaptionApplier::applyButtonTexts(const LanguageLookup& lookup) {
    applyGroup(CaptionGroup::Button, lookup);
}

void CaptionApplier::applyCheckBoxTexts(const LanguageLookup& lookup) {
    applyGroup(CaptionGroup::CheckBox, lookup);
}

void CaptionApplier::applyStatusBarTexts(const LanguageLookup& lookup) {
    const int kind = m_targets.tuningKind();
    const std::string_view label = kindStatusLabel(kind);
    if (!label.empty()) {
        m_targets.setPanelText(kMainStatusBar, kKindPanel, std::string(label));
        m_targets.setPanelText(kMainStatusBar, kEntryPanel, m_targets.currentEntryName(kind));
    }

    // The catalogue's status texts first: the panels below show two of them.
    ::velmora::applyStatusBarTexts(lookup);
    m_targets.setPanelText(kMainStatusBar, kFormatPanel, text(Msg::sbStatus) + m_targets.textCode());
    // The path of the file is not known here; the panel shows the bare text until the next open or save.
    for (std::string_view bar : entryStatusBars())
        m_targets.setPanelText(bar, kFileStatusPanel, text(Msg::sbMainOpenFile));

    applyGroup(CaptionGroup::StatusBar, lookup);
}

void CaptionApplier::applyComboBoxTexts(const LanguageLookup& lookup) {
    applyGroup(CaptionGroup::ComboBox, lookup);
}

void CaptionApplier::applyGridTexts(const LanguageLookup& lookup) {
    applyGroup(CaptionGroup::Grid, lookup);
}

} // namespace velmora
