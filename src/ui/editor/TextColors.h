#pragma once

#include <QColor>
#include <QPalette>
#include <functional>

class QObject;

namespace velmora {

// Text colours the program sets itself, kept readable in light and dark palettes alike: every such
// text stands at least kMinimumContrast : 1 against its background (the WCAG measure of contrast
// between the relative luminances of two colours).
inline constexpr double kMinimumContrast = 4.5;

// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// wanted as it is when it reads on background, else the same hue made darker (on a light
// background) or lighter (on a dark one) until it does.
QColor readableOn(const QColor& wanted, const QColor& background, double minimum = kMinimumContrast);

// The program's maroon (the connection log, the receiver notice, the About page, the clipboard
// window) on the palette's colour of the given role.
QColor accentTextOn(const QPalette& palette, QPalette::ColorRole background);
// The program's red (the "F8 - Delete" hint, a changed kind's file status and tab) on the
// palette's colour of the given role.
QColor warningTextOn(const QPalette& palette, QPalette::ColorRole background);
// The background of a grid row the program marks (an exact duplicate the file held): a tint of
// amber on the palette's base, as strong as the palette's text lets it be and still read on it.
QColor markedRowOn(const QPalette& palette);
// Both as the window draws them, on the application palette's window colour.
QColor warningText();
QColor plainText();
// The program's orange of the check's hint in a detail panel, on the palette's colour of the role.
QColor hintTextOn(const QPalette& palette, QPalette::ColorRole background);

// Runs apply now, and again after each change of the application's palette (a desktop theme
// switched while the program runs), for as long as owner lives. Whoever sets a colour of its own
// sets it in apply, from the palette as it is then: colours computed once would stay those of the
// old theme. Read the new colours from the application's palette: the widgets may take theirs
// only after apply has run.
void followPalette(QObject* owner, std::function<void()> apply);

} // namespace velmora
