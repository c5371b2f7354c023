// A window command that edits past the document: both lines are refused.
#include "document/Document.h"

void edit(velmora::Document& document, velmora::TuningTables& tables) {
    document.markChanged(velmora::Kind::Cable, true);
    const velmora::TuningTables& read = tables; // reading is fine
}
