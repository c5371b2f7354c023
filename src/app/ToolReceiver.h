#pragma once

#include <string>
#include <vector>

namespace velmora {

// The receiver transfers of velmora-tool, for people who update their receiver by script:
//
//   download --host H --user U [--kind satellites|cables|terrestrial|atsc] OUT
//       fetches the kind's tuning file into OUT (after checking that it reads) and the receiver's
//       settings file into OUT.settings;
//   upload --host H --user U FILE
//       checks FILE with its kind's reader, then stops the receiver, stores FILE as that kind's
//       tuning file and restarts the receiver.
//
// Both take --ftp-port, --telnet-port, --remote-dir (folder of the tuning files) and
// --settings-dir (folder of the settings file). The password comes from the environment variable
// VELMORA_PASSWORD only: a command line can be read by every user of the machine. The connection
// log goes to standard output, failures to standard error. The result is 0 only when every step
// succeeded, 1 when a step failed and 2 for a wrong command line.
bool isReceiverCommand(const std::string& command);
int runReceiverCommand(const std::string& command, const std::vector<std::string>& args);
const char* receiverUsage();

} // namespace velmora
