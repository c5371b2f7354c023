#pragma once

#include <string>
#include <vector>

namespace velmora {

// velmora-tool diff and merge. Each returns the exit status: diff 0 when the two files mean the
// same to the receiver, 1 when they differ; merge 0 when written without conflicts, 1 when written
// with conflicts (mine kept); 2 for trouble (a wrong command line, a file that does not read).
// help is the tool's --help, whose command lines COMMAND --help prints.
int runDiffCommand(const std::vector<std::string>& args, const std::string& help);
int runMergeCommand(const std::vector<std::string>& args, const std::string& help);

} // namespace velmora
