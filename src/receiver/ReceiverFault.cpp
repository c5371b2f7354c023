/*
 * Turns the failures of the FTP and Telnet clients into one set of faults, and a fault into the
 * user's message. Transfer code can thus choose its log lines and results without caring which
 * client failed. The client's own error text is not carried along and has to be read from the
 * client separately.
 */
#include "receiver/ReceiverFault.h"

namespace velmora {

ReceiverFault faultOf(FtpClient::Failure failure) {
    switch (failure) {
    case FtpClient::Failure::None:
        return ReceiverFault::None;
    case FtpClient::Failure::Refused:
        return ReceiverFault::Refused;
    case FtpClient::Failure::NoAnswer:
        return ReceiverFault::NoAnswer;
    case FtpClient::Failure::LoginRefused:
        return ReceiverFault::LoginRefused;
    case FtpClient::Failure::NotFound:
        return ReceiverFault::NotFound;
    case FtpClient::Failure::Broken:
        return ReceiverFault::Broken;
    case FtpClient::Failure::TimedOut:
        return ReceiverFault::TimedOut;
    case FtpClient::Failure::Cancelled:
        return ReceiverFault::Stopped;
    case FtpClient::Failure::LocalFile:
        return ReceiverFault::LocalFile;
    }
    // Reached only by a value outside the listed enumerators, which then counts as broken off.
    // Without a default label, compilers can warn when a new enumerator has no case.
    return ReceiverFault::Broken;
}

// This mapping never yields LoginRefused, since the client reports no such failure;
// telnetCommand() works it out from the prompts and a closed line.
ReceiverFault faultOf(TelnetSession::Failure failure) {
    switch (failure) {
    case TelnetSession::Failure::None:
        return ReceiverFault::None;
    case TelnetSession::Failure::Refused:
        return ReceiverFault::Refused;
    case TelnetSession::Failure::NoAnswer:
        return ReceiverFault::NoAnswer;
    case TelnetSession::Failure::TimedOut:
        return ReceiverFault::TimedOut;
    case TelnetSession::Failure::Cancelled:
        return ReceiverFault::Stopped;
    case TelnetSession::Failure::Closed:
    case TelnetSession::Failure::Error:
        return ReceiverFault::Broken;
    }
    return ReceiverFault::Broken;
}

std::string faultMessage(ReceiverFault fault, Msg notFound, Msg loginRefused) {
    switch (fault) {
    case ReceiverFault::Refused:
        return text(Msg::msgRecRefused);
    case ReceiverFault::NoAnswer:
        return text(Msg::msgRecNoAnswer);
    case ReceiverFault::LoginRefused:
        return text(loginRefused);
    case ReceiverFault::NotFound:
        return text(notFound);
    case ReceiverFault::TimedOut:
        return text(Msg::msgRecTimeout);
    case ReceiverFault::Stopped:
        return text(Msg::msgRecStopped);
    // None and LocalFile also get the broken-off text. For a local file, failStep() and
    // SafeStore::failed() therefore show the client's or exception's reason instead of calling
    // this.
    case ReceiverFault::None:
    case ReceiverFault::Broken:
    case ReceiverFault::LocalFile:
        break;
    }
    return text(Msg::msgRecBroken);
}

} // namespace velmora
