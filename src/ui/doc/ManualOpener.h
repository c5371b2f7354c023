#pragma once

#include <QString>

class QWidget;

namespace velmora {

class Interaction;
class ProgramFolder;

// Opens the documentation window (ManualWindow) modal over parent, in the manual of a language
// number, at the chapter about the main window's page of that object name.
using ManualOpener = void (*)(const ProgramFolder& folder, Interaction& ui, QWidget* parent, int language,
                              const QString& pageName);

// The window and the PDF viewer it needs (Qt PDF, with Qt Network behind it) are a module of their
// own, velmora-manual.so, which the program loads when the manual is first opened rather than at
// every start. A program that links the window in (the window tests) sets its opener here instead.
void setManualOpener(ManualOpener opener);

// The documentation window, from the opener set or from the module; a module that cannot be
// loaded is reported through ui and opens nothing.
void openManual(const ProgramFolder& folder, Interaction& ui, QWidget* parent, int language,
                const QString& pageName);

// The name of the module's function that opens the window, a ManualOpener.
inline constexpr const char* kManualModuleEntry = "velmora_open_manual";
inline constexpr const char* kManualModuleName = "velmora-manual.so";

} // namespace velmora
