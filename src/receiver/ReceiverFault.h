#pragma once

#include "lang/Catalogue.h"
#include "receiver/FtpClient.h"
#include "receiver/TelnetSession.h"

#include <string>

namespace velmora {

// What went wrong in a step with the receiver, as the user is told it. Each cause has its own
// message, so that a refused port is not reported as a wrong address, nor a missing folder as a
// missing file.
enum class ReceiverFault {
    None,
    HostUnknown,    // the host name does not resolve
    Refused,        // the address answers, but nothing takes connections on the port
    NoAnswer,       // cannot reach the receiver: no answer within the time
    LoginRefused,   // the receiver refused the user name or the password
    FolderMissing,  // the folder is not there
    FileMissing,    // the file is not there
    DiskFull,       // the receiver has no room for the file
    HostKeyUnknown, // the SSH host key is not known and was not accepted
    HostKeyChanged, // the SSH host key differs from the one known for the receiver
    Broken,         // the transfer broke off
    TimedOut,       // the receiver did not answer as expected in time
    Stopped,        // the user pressed Stop
    LocalFile,      // a local file could not be read or written
};

ReceiverFault faultOf(FtpClient::Failure failure);
// A closed line counts as broken off; the callers that know better (a closed line after the
// password is a refused log-in) decide themselves.
ReceiverFault faultOf(TelnetSession::Failure failure);

// The message of a fault. fileMissing is the step's own text for a missing file, loginRefused
// its own text for a refused log-in.
std::string faultMessage(ReceiverFault fault, Msg fileMissing, Msg loginRefused = Msg::msgErrCon);

} // namespace velmora
