#pragma once

#include "store/Kind.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The groups of Languages.xml that hold control captions, in the order a language change applies
// them. Each group's name is also its element name in the file.
enum class CaptionGroup { Page, NavBar, Label, Button, CheckBox, StatusBar, ComboBox, Grid };

std::string_view captionGroupName(CaptionGroup group);

// How the text of a key reaches its targets.
enum class CaptionKind {
    // The caption as it stands (page tab, navigation group or item, label, button, check box, frame of
    // a radio group, grid column), the empty text included. A text box shows it while it is empty; a
    // grid view named alone shows it under its empty-grid text.
    Plain,
    // A grid column caption of one to three words laid out on one or two lines.
    Words,
    // The same for a label, which is also moved within its detail panel to suit one or two lines.
    WordsPosition,
    // Shown in an empty grid view between "<" and ">".
    EmptyGridText,
    // The text in front of the number of footer summary item `index` of a grid view.
    FooterText,
    // Paragraph `index` of the notice box on the Receiver page.
    Notice,
    // The text of panel `index` of a status bar.
    StatusPanel,
    // The caption of list column 0 of a lookup drop-down box.
    ListColumn,
};

// One key of a caption group and where its text goes. Targets are the object names of the window's
// controls; a grid column is named by its grid view's name followed by the column's field name
// (GridSatDBTableView1name).
struct CaptionRule {
    CaptionGroup group;
    std::string_view key;
    // What every target shows when the selected language does not provide the key. Two-line English
    // captions hold the caption line break.
    std::string_view english;
    CaptionKind kind;
    // Object names separated by single spaces.
    std::string_view targetList;
    // Panel, footer item or notice paragraph; -1 where the kind has none.
    int index = -1;

    std::vector<std::string_view> targets() const;
};

// Every caption rule in the order a language change applies them. A key may have more than one rule
// (cbTransMod0 captions two lookup boxes, one after the other).
std::span<const CaptionRule> captionRules();

// The rules of one group, in order.
std::vector<CaptionRule> captionRules(CaptionGroup group);

// The English caption of a label of the window: the text of the Label rule that names it, or the
// caption of a label no language changes ("Sat Feed:" of lbCableSatFeed); empty for a name neither
// knows. The window lays its labels out with it before any language applies.
std::string_view englishLabelCaption(std::string_view label);

// Object names of the status bars of the delivery entry pages and of the transponder pages, in kind
// order ATSC, cable, satellite, terrestrial.
std::span<const std::string_view> entryStatusBars();
std::span<const std::string_view> transponderStatusBars();

// A column of a kind's tables that the window lays out by itself: a column of the file (an integer,
// a code or a flag with an attribute) whose grid column no caption rule above names. Adding a column
// is then its line in the kind table (store/Kind.cpp), its captions in Languages.xml (keys
// "Grid<name>" and "lb<name>") and, for a code, its code table: the grid shows it before the
// comment, the detail panel gives it an editor before the comment, named after the column.
struct DerivedColumn {
    Kind kind;
    bool transponders;
    const ColumnDesc* stored; // the column of the file
    const ColumnDesc* shown;  // what the grid and the panel show: a code's lookup, else the column
    std::string gridTarget;   // the grid view's name and the shown column's ("gridTTransDBTableView1TPlpId")
    std::string editor;       // "cb", "chb" or "tx" and the column's name
    std::string label;        // "lb" and the column's name, also its Label key
    std::string gridKey;      // "Grid" and the column's name
    std::string english; // the caption without a language: the column's caption (its attribute without one)
    std::string englishLabel; // the same with ":"
};

// Every derived column, kind by kind, entries before transponders, in table order.
std::span<const DerivedColumn> derivedColumns();

// A group and key of Languages.xml.
struct LanguageKey {
    std::string_view group;
    std::string_view key;
};

// Every key a complete language holds, group by group in the order Window, Page, NavBar, Label,
// Button, CheckBox, StatusBar, ComboBox, Grid, Dialog, Msg, Lines; each key once.
std::vector<LanguageKey> languageFileKeys();

// The names of the twelve groups in the same order.
std::span<const std::string_view> languageFileGroups();

} // namespace velmora
