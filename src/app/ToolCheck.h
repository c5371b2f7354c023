#pragma once

#include <string>
#include <vector>

namespace velmora {

// velmora-tool check [--quiet] [--fix OUT] FILE...: the findings of the check, one per line, and a
// summary per file. Returns the exit status: 0 without an error-level finding, 1 with one or when a
// file cannot be read, 2 for a wrong command line.
// help is the tool's --help, whose command lines check --help prints.
int runCheckCommand(const std::vector<std::string>& args, const std::string& help);
// The rules of check with their levels and what each holds the file to, for --help and the
// manual page.
std::string checkRulesHelp();

} // namespace velmora
