#pragma once

#include <string>

namespace velmora::bench {

// The files the benchmark works on, made once per run in a temporary folder.
constexpr int kTransponders = 300000; // the large files
constexpr int kPasteLines = 10000;    // lines pasted into the large satellite
constexpr int kCopyRows = 310000;     // rows copied to the clipboard

std::string folder();
// 300 000 transponders under 1 786 satellites: every tenth a multistream sibling, every twentieth
// inactive, every seventh with a comment. The same content in UTF-16.
const std::string& satellitesPath();
const std::string& satellitesUtf16Path();
// 300 000 transponders under 3 000 cable networks, iso-8859-1.
const std::string& cablesPath();
// One satellite with 300 000 transponders (even frequencies), and the clipboard text of 10 000
// transponders (odd frequencies, spread over the same range), and those same 10 000 as a file.
const std::string& bigSatellitePath();
const std::string& pasteText();
const std::string& pasteLinesPath();
// One satellite with 310 000 transponders, for the copy.
const std::string& copySatellitePath();

} // namespace velmora::bench
