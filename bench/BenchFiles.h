#pragma once

#include <string>

namespace velmora::bench {

// The files the benchmark works on, made once per run in a temporary folder.
// Transponders of the large files: VELMORA_BENCH_ROWS, 300 000 when it is not set.
int benchRows();
// That count as the targets print it ("300 000").
std::string rowsText();
constexpr int kPasteLines = 10000; // lines pasted into the large satellite
constexpr int kCopyRows = 310000;  // rows copied to the clipboard

std::string folder();
// benchRows() transponders, 168 per satellite: every tenth a multistream sibling, every twentieth
// inactive, every seventh with a comment. The same content in UTF-16.
const std::string& satellitesPath();
const std::string& satellitesUtf16Path();
// The same list as a distribution's newer one: every 50th symbol rate changed, every 97th frequency
// moved by 1 MHz, every 101st row dropped, every 40th satellite renamed.
const std::string& satellitesNewerPath();
// benchRows() transponders, 100 per cable network, iso-8859-1.
const std::string& cablesPath();
// One satellite with benchRows() transponders (even frequencies), and the clipboard text of 10 000
// transponders (odd frequencies, spread over the same range), and those same 10 000 as a file.
const std::string& bigSatellitePath();
const std::string& pasteText();
const std::string& pasteLinesPath();
// One satellite with 310 000 transponders, for the copy.
const std::string& copySatellitePath();

} // namespace velmora::bench
