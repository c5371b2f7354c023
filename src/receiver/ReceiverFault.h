#pragma once

#include "lang/Catalogue.h"
#include "receiver/FtpClient.h"
#include "receiver/TelnetSession.h"

#include <string>

namespace velmora {

// What went wrong in a step with the receiver, as the user is told it.
enum class ReceiverFault {
    None,
    Refused,      // cannot reach the receiver: nothing answers at the address and port
    NoAnswer,     // cannot reach the receiver: no answer within the time
    LoginRefused, // the receiver refused the user name or the password
    NotFound,     // folder or file not there
    Broken,       // the transfer broke off
    TimedOut,     // the receiver did not answer as expected in time
    Stopped,      // the user pressed Stop
    LocalFile,    // a local file could not be read or written
};

ReceiverFault faultOf(FtpClient::Failure failure);
// A closed line counts as broken off; the callers that know better (a closed line after the
// password is a refused log-in) decide themselves.
ReceiverFault faultOf(TelnetSession::Failure failure);

// The message of a fault. notFound is the step's own text for a missing folder or file,
// loginRefused its own text for a refused log-in.
std::string faultMessage(ReceiverFault fault, Msg notFound, Msg loginRefused = Msg::msgErrCon);

} // namespace velmora
