/*
 * Configures an FTP client from the connection data and the hooks, then connects and reports the
 * result, so that download and upload share one opening step.
 */
#include "receiver/ReceiverFtp.h"

#include "receiver/ReceiverTexts.h"

namespace velmora {

ReceiverFault connectToReceiver(FtpClient& ftp, const ReceiverConnection& connection,
                                const TransferHooks& hooks) {
    ftp.setHost(connection.host, connection.ftpPort);
    ftp.setCredentials(connection.user, connection.password);
    ftp.setTimeouts(connection.ftpTimeouts);
    // The listener holds a reference to hooks, so hooks must outlive any transfer made with ftp,
    // not just this call.
    ftp.setPassiveFallbackListener([&hooks] { hooks.say({kTextPassiveRetry, false}); });
    ftp.setCancelFlag(hooks.stop);
    if (hooks.progress)
        ftp.setProgressListener(hooks.progress);

    hooks.line(Msg::linFtpConTime);
    hooks.letRepaint();
    if (!ftp.connect()) {
        const ReceiverFault fault = faultOf(ftp.lastFailure());
        hooks.datedLine(Msg::linErrFtp);
        // A stop is the user's own wish, so it gets a log line but no failure message.
        if (fault == ReceiverFault::Stopped) {
            hooks.line(Msg::msgRecStopped);
        } else {
            hooks.say({ftp.lastError(), false});
            hooks.fail(faultMessage(fault, Msg::linErrFtp));
        }
        return fault;
    }
    hooks.line(Msg::linFtpConOK);
    return ReceiverFault::None;
}

} // namespace velmora
