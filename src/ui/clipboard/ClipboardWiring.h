#pragma once

class QWidget;

namespace velmora {

class Document;
class Interaction;
class KindViews;

// Gives the four transponder pages their clipboard commands: Ctrl+C (copy), Ctrl+V (paste) and
// F10 (clipboard window) in the transponder grids, and the hint panels 6, 7 and 8 of their
// status bars.
// window is the commands' owner and the parent of the clipboard window.
void attachClipboardCommands(KindViews& views, Document& document, Interaction& ui, QWidget& window);

} // namespace velmora
