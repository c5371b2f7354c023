#pragma once

namespace velmora {

// Where the cursor stands in one kind: the document's view of it, not part of the tables. The
// grids follow it after every edit, and an edit puts it on the rows it changed.
struct KindCursor {
    int entry = -1;       // index into the kind's entries, -1 when there is none
    int transponder = -1; // index into that entry's transponders, -1 when none
};

} // namespace velmora
