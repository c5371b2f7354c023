#pragma once

#include "store/Kind.h"

#include <cstdint>
#include <span>

namespace velmora {

// What an editor of a detail panel is: a text box for a text column, a text box whose text must
// read as a decimal integer, a drop-down list over the column's code table (it shows the names and
// stores the numeric code), a check box for a true/false column, or the text box of the row's
// other attributes (those without a column, as name="value" pairs; its column is kOtherColumn).
enum class EditorKind : uint8_t { Text, Number, Code, Check, Other };

// The column name of the other-attributes editor: no column of the tables.
inline constexpr const char* kOtherColumn = "*other";
// Characters the other-attributes box takes while typing (a row the file had with more shows them all).
constexpr int kOtherChars = 1000;

// One editor of a detail panel and the label above it.
struct DetailField {
    const char* editor; // objectName of the editor ("txSatName", "cbSPolar", "chbSActive")
    // objectName of its label ("lbSatName"): the language captions address it, and its English
    // caption comes from them (englishLabelCaption).
    const char* label;
    const char* column; // table column the editor shows: a stored column or a code's name column
    EditorKind kind;
    int maxLength;  // characters the editor takes; 0 for drop-down lists and check boxes
    int widthChars; // starting width in average characters; 0 takes the room the others leave
    // The six frequency and rate boxes whose highlight waits for a real keystroke.
    bool typedFlag = false;
    // A frequency typed in megahertz, a symbol rate typed in kS/s, becomes the file's unit when the
    // box is left and on save (see FrequencyShorthand).
    bool shorthand = false;
    // Satellite editors whose colour goes back to normal whenever the main page changes.
    bool normalOnPageChange = false;
};

// The editors of one detail panel in their Enter order, laid out perRow to a line.
struct DetailPanelDesc {
    Kind kind;
    bool transponders;
    std::span<const DetailField> fields;
    int perRow;
    // The editor that change and new put the focus in: the name, or the frequency.
    const char* startEditor;
};

const DetailPanelDesc& detailPanelDesc(Kind kind, bool transponders);

// A text box of a 32-bit integer takes a sign and ten digits.
constexpr int kIntegerChars = 11;

} // namespace velmora
