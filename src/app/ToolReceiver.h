#pragma once

#include <string>
#include <vector>

namespace velmora {

// The receiver transfers of velmora-tool, for people who update their receiver by script:
//
//   download --host H --user U [--kind satellites|cables|terrestrial|atsc] OUT
//       fetches the kind's tuning file and the receiver's settings file; OUT and OUT.settings are
//       written only when both arrived and the tuning file reads, else both stay as they were;
//   upload --host H --user U FILE
//       checks FILE with its kind's reader, then stops the receiver, stores FILE as that kind's
//       tuning file (the receiver's previous file kept in the user's backups folder) and restarts
//       the receiver.
//
// Both take --ftp-port, --telnet-port, --remote-dir (folder of the tuning files) and
// --settings-dir (folder of the settings file). The password comes from the environment variable
// VELMORA_PASSWORD only: a command line can be read by every user of the machine. The connection
// log goes to standard output, failures to standard error. The result is 0 only when every step
// succeeded, 1 when a step failed, 2 for a wrong command line and 128 + the signal's number when
// SIGINT or SIGTERM stopped the transfer (its closing steps still ran, its work folder is gone).
bool isReceiverCommand(const std::string& command);
// help is the tool's --help text, whose lines of the command (and of its options) COMMAND --help
// prints.
int runReceiverCommand(const std::string& command, const std::vector<std::string>& args,
                       const std::string& help);

} // namespace velmora
