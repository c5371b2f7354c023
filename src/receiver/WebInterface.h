#pragma once

#include "receiver/ReceiverConnection.h"
#include "receiver/ReceiverFault.h"
#include "receiver/TransferHooks.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// What the receiver's web interface said to a reload.
struct WebAnswer {
    bool reloaded = false;
    ReceiverFault fault = ReceiverFault::None; // why not, when it did not
    std::string reason;                        // for the log
};

// The reload answer's content: <e2simplexmlresult><e2state>True</e2state><e2statetext>...
struct ReloadReply {
    bool state = false;
    std::string stateText;
};
// Reads the web interface's answer; nothing when it is no such document. Takes any bytes.
std::optional<ReloadReply> parseReloadAnswer(std::string_view body);

// Asks the web interface at connection.host:webPort to reload the transponders
// (GET /web/servicelistreload?mode=3). The user name and password go along only when the
// interface asks for them (HTTP basic or digest authentication), never in the URL. A 401 after
// that is a refused log-in; a stall ends by the web time limits; the Stop flag of hooks ends it.
WebAnswer reloadTransponders(const ReceiverConnection& connection, const TransferHooks& hooks);

} // namespace velmora
