#pragma once

#include <string>
#include <vector>

namespace velmora {

// The other formats from velmora-tool:
//
//   import [--name NAME] [--position POS] FILE... OUT
//       makes the tuning file OUT (it must not exist yet) from DVBv5 tables and ".ini" lists; its
//       kind is that of the files' transponders;
//   import --into EXISTING [--name NAME] [--position POS] FILE...
//       adds them to the tuning file EXISTING: new entries, or transponders into the entry of the
//       same position (satellites) or name, duplicates skipped and counted;
//   export FILE --format dvbv5|csv OUT
//       writes every entry of the tuning file FILE as DVBv5 tables into the folder OUT, or as one
//       CSV file OUT.
//
// What a reader or writer could not take over goes to standard error, line by line; the summary
// to standard output. The result is 0 on success, 1 when a command failed and 2 for a wrong
// command line.
bool isExchangeCommand(const std::string& command);
// help is the tool's --help, whose command lines COMMAND --help prints.
int runExchangeCommand(const std::string& command, const std::vector<std::string>& args,
                       const std::string& help);

} // namespace velmora
