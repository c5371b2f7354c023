#pragma once

#include "store/Kind.h"
#include "store/Rows.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TuningTables;

// The one-line text form of a transponder on the clipboard: five blanks and "<transponder" (or
// "<!-- <transponder" when inactive), the attributes that hold a value in the kind's clipboard
// order, "/>" (or "/> -->"), the comment part, and every "&" written as "&amp;".
std::string buildTransponderLine(const KindDesc& kind, const TransponderRow& row);
// The same line appended to out.
void appendTransponderLine(std::string& out, const KindDesc& kind, const TransponderRow& row);
// The most bytes that line can take, for making room before many lines are built.
size_t transponderLineBound(const KindDesc& kind, const TransponderRow& row);
// The clipboard text of several rows: each line followed by CR LF.
std::string buildClipboardText(const KindDesc& kind, const std::vector<const TransponderRow*>& rows);

// The same text made one row after the other and handed over in pieces of about pieceBytes that
// end at line ends, so that no character is cut in two: the caller moves each piece where it goes
// (the clipboard's own text) and never holds the whole text twice.
class ClipboardTextPieces {
public:
    using Take = std::function<void(std::string_view piece)>;
    ClipboardTextPieces(const KindDesc& kind, size_t pieceBytes, Take take);
    // The row's line and CR LF.
    void add(const TransponderRow& row);
    // Hands over what is left.
    void finish();

private:
    const KindDesc& m_kind;
    size_t m_pieceBytes;
    Take m_take;
    std::string m_piece;
};

// One recognised clipboard line split into its transponder part and the rest.
struct TransponderLineParts {
    std::string transponder; // from "<transponder" or "<!--" to "/>" or "-->" (or the line's end)
    std::string comment;     // the rest of the line
};

// The transponder lines of a clipboard text, in order; every other line is skipped. Lines end at
// CR LF, LF or a lone CR; blanks and control characters at both ends do not count.
std::vector<TransponderLineParts> recogniseTransponderLines(std::string_view text);

// The values of one line as a row without identity: the active flag, every attribute whose name
// a token contains, the attributes the kind has no column for (as extra attributes) and the
// comment ("&amp;" in it back to "&"). Throws ConversionError when a matching token's quoted value
// is not an integer, and VelmoraError (msgPasteOtherKind) for a line that names an attribute only
// another kind's transponders have.
TransponderRow parseTransponderLine(const KindDesc& kind, const TransponderLineParts& line);

struct PasteResult {
    int recognised = 0; // transponder lines in the text
    int added = 0;      // rows added before the end or the first error
    std::string error;  // text of the error that stopped the paste, empty when none
};

// Adds one transponder per recognised line to the entry at entryIndex, as if line by line: the
// first line that cannot be added (duplicate, not an integer) ends the paste with nothing of that
// line added, and the lines before it stay added. The lines are read first and go in as one batch
// (one sorted merge, one view batch); the entry's count follows. follow: as for
// TuningTables::insertTransponders.
PasteResult pasteTransponders(TuningTables& dm, Kind kind, int entryIndex, std::string_view text,
                              int* follow = nullptr);

} // namespace velmora
