#pragma once

#include "receiver/FtpClient.h"
#include "receiver/ReceiverConnection.h"
#include "receiver/ReceiverFault.h"
#include "receiver/TransferHooks.h"

namespace velmora {

// Sets ftp up for the receiver (address, log-in, time limits, the Stop flag, progress, the passive
// retry told in the log) and opens the connection with the log lines of that step. A failed
// connection is reported as both transfers report it (the dated line, the reason and the message;
// after Stop only that it stopped) and its fault returned; ReceiverFault::None when connected.
ReceiverFault connectToReceiver(FtpClient& ftp, const ReceiverConnection& connection,
                                const TransferHooks& hooks);

} // namespace velmora
