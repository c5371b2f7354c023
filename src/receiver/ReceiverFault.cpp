/*
 * Brings the failures of the FTP client and the Telnet session down to one set of faults, and
 * turns a fault into the text shown to the user. Callers keep the fault for their decisions and
 * ask for the text only when they report it. Values that fit no case end as a broken transfer, so
 * an unexpected failure is not taken for success.
 */
#include "receiver/ReceiverFault.h"

namespace velmora {

ReceiverFault faultOf(FtpClient::Failure failure) {
    switch (failure) {
    case FtpClient::Failure::None:
        return ReceiverFault::None;
    case FtpClient::Failure::HostUnknown:
        return ReceiverFault::HostUnknown;
    case FtpClient::Failure::Refused:
        return ReceiverFault::Refused;
    case FtpClient::Failure::NoAnswer:
        return ReceiverFault::NoAnswer;
    case FtpClient::Failure::LoginRefused:
        return ReceiverFault::LoginRefused;
    // The client's failure does not tell a file from a folder, so this gives FileMissing; neither
    // mapping here yields FolderMissing.
    case FtpClient::Failure::NotFound:
        return ReceiverFault::FileMissing;
    case FtpClient::Failure::DiskFull:
        return ReceiverFault::DiskFull;
    case FtpClient::Failure::Broken:
        return ReceiverFault::Broken;
    case FtpClient::Failure::TimedOut:
        return ReceiverFault::TimedOut;
    case FtpClient::Failure::Cancelled:
        return ReceiverFault::Stopped;
    case FtpClient::Failure::LocalFile:
        return ReceiverFault::LocalFile;
    }
    return ReceiverFault::Broken;
}

ReceiverFault faultOf(TelnetSession::Failure failure) {
    switch (failure) {
    case TelnetSession::Failure::None:
        return ReceiverFault::None;
    case TelnetSession::Failure::HostUnknown:
        return ReceiverFault::HostUnknown;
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

// The caller supplies the two texts that depend on the step: a download passes one text for a
// missing tuning file and another for a missing settings file.
std::string faultMessage(ReceiverFault fault, Msg fileMissing, Msg loginRefused) {
    switch (fault) {
    case ReceiverFault::HostUnknown:
        return text(Msg::msgRecHostUnknown);
    case ReceiverFault::Refused:
        return text(Msg::msgRecRefused);
    case ReceiverFault::NoAnswer:
        return text(Msg::msgRecNoAnswer);
    case ReceiverFault::LoginRefused:
        return text(loginRefused);
    case ReceiverFault::FolderMissing:
        return text(Msg::msgRecFolderMissing);
    case ReceiverFault::FileMissing:
        return text(fileMissing);
    case ReceiverFault::DiskFull:
        return text(Msg::msgRecDiskFull);
    case ReceiverFault::HostKeyUnknown:
        return text(Msg::msgRecHostKeyUnknown);
    case ReceiverFault::HostKeyChanged:
        return text(Msg::msgRecHostKeyChanged);
    case ReceiverFault::TimedOut:
        return text(Msg::msgRecTimeout);
    case ReceiverFault::Stopped:
        return text(Msg::msgRecStopped);
    // These have no text of their own here and fall to the general one below. For LocalFile the
    // download shows the error's own reason instead, and None should not be passed, since it would
    // read as a broken transfer.
    case ReceiverFault::None:
    case ReceiverFault::Broken:
    case ReceiverFault::LocalFile:
        break;
    }
    return text(Msg::msgRecBroken);
}

} // namespace velmora
