#pragma once

namespace velmora {

class TFMain;

// Gives the four transponder pages their clipboard commands: Ctrl+C (copy), Ctrl+V (paste) and
// F10 (clipboard window) in the transponder grids, and the hint panels 6, 7 and 8 of their
// status bars.
void attachClipboardCommands(TFMain& window);

} // namespace velmora
