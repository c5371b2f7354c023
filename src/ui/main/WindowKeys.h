#pragma once

class QWidget;

namespace velmora {

class KindViews;
class NavBar;

// The keys people know from other desktop programs: Ctrl+O opens, Ctrl+S saves the current kind,
// Ctrl+Q closes the window (through its questions about unsaved kinds), F1 shows the manual, and
// Ctrl+1 to Ctrl+8 show the pages of the navigation bar's Data group. Open, save and the pages keep to
// the navigation bar: while it is disabled (a row being edited, a transfer running) their keys do
// nothing, as its items do. Each navigation item and key hint panel names its keys in its tooltip.
// The keys trigger the window's actions, found by their objectNames ("actXmlOpen").
void attachWindowKeys(QWidget& window, NavBar& nav, KindViews& views);

} // namespace velmora
