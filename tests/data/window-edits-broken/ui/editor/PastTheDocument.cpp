// A window command that edits past the document: the writer's include and both lines are refused.
#include "document/Document.h"
#include "store/TuningWriter.h"

void edit(velmora::Document& document, velmora::TuningTables& tables) {
    document.markChanged(velmora::Kind::Cable, true);
    const velmora::TuningTables& read = tables; // reading is fine
}
