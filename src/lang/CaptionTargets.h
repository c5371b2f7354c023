#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// What a language change writes to the main window, and the little it reads from it. The window
// implements this by finding its controls by object name; CaptionApplier decides what goes where.
// A name the window does not know is ignored.
class CaptionTargets {
public:
    virtual ~CaptionTargets() = default;

    // The caption of a page tab, navigation bar group or item, label, button, check box, frame of a
    // radio group, or grid column. The caption line break separates the lines of a two-line caption.
    virtual void setCaption(std::string_view target, const std::string& text) = 0;
    // The top edge of a label within its detail panel, in pixels at the design size.
    virtual void setLabelTop(std::string_view label, int top) = 0;
    // Replaces the text of a read-only notice box: the paragraphs with an empty line between each two.
    virtual void setNotice(std::string_view target, const std::vector<std::string>& paragraphs) = 0;
    // The text of a status bar panel, counted from 0; its colour stays as it is.
    virtual void setPanelText(std::string_view statusBar, int panel, const std::string& text) = 0;
    // The caption of list column 0 of a lookup drop-down box.
    virtual void setListColumnCaption(std::string_view lookupBox, const std::string& text) = 0;
    // The text a grid view shows while it has no rows.
    virtual void setEmptyGridText(std::string_view gridView, const std::string& text) = 0;
    // The text in front of the number of a footer summary item of a grid view, counted from 0. The
    // number follows directly, its digits grouped by threes with spaces ("## ### ##0").
    virtual void setFooterText(std::string_view gridView, int item, const std::string& text) = 0;

    // The data store's current tuning kind (1 ATSC, 2 cable, 3 satellite, 4 terrestrial).
    virtual int tuningKind() const = 0;
    // The name of the current delivery entry of a kind; empty when the kind has no entries.
    virtual std::string currentEntryName(int kind) const = 0;
    // The data store's encoding name of the last tuning file read.
    virtual std::string textCode() const = 0;
};

} // namespace velmora
