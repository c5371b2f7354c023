#pragma once

#include <string>

namespace velmora::bench {

// Each runs its comparisons, interleaved, and reports every target with its ratio.
void coreTargets();    // paste against reading the same lines from a file
void toolTargets();    // velmora-tool against the floor walk, whole processes; memory peaks
void checkTargets();   // the check against velmora-tool info; one edit's re-check
void windowTargets();  // open, save, copy, paste and F8 in the real window (offscreen)
void startupTargets(); // the editor's start-up to its first frame against a one-label Qt program
// Table memory per transponder, for the README.
void printTableMemory();

// The child process the window targets start to measure memory: "copy" copies every row of
// copySatellitePath() in the window and prints the peak it added above the loaded rows, in KiB.
int windowChild(const std::string& mode);

} // namespace velmora::bench
