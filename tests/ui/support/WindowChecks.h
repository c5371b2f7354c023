#pragma once

#include <QString>

class QWidget;

namespace velmora::test {

// Every caption on view in the window can be read in full: labels, buttons and frames have the room
// their text asks for, tabs hold their text, and a footer item holds its text with a five-digit
// number. Status panels made to shorten long texts may do so, with the whole text as their tooltip.
void checkCaptionsFit(QWidget& window, const QString& where);

// No control on view lies outside the control that holds it, down from the page: nothing is cut
// off at a right or bottom edge. What a scroll area holds may be larger than its view, as long as
// the scroll area then offers its scroll bar.
void checkNothingOutside(QWidget& page, const QString& where);

} // namespace velmora::test
