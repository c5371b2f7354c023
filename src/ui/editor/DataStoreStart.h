#pragma once

namespace velmora {

class Interaction;
class ProgramFolder;
class TuningTables;

// The data store's start, before the main window exists: the language number from the settings
// file, the message texts in that language from Languages.xml, and the code
// tables from Explanation.xml, whose problems are shown one message box after another.
void startDataStore(TuningTables& dm, const ProgramFolder& folder, Interaction& ui);

} // namespace velmora
