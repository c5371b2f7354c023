#include "ui/editor/CommandBoundary.h"

#include "base/Errors.h"
#include "lang/Catalogue.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/UiText.h"

#include <QtGlobal>
#include <exception>

namespace velmora {

QString failureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const VelmoraError& error) {
        return QString::fromUtf8(error.what());
    } catch (const std::exception& error) {
        // Not a failure the program knows: the user learns that the command did not finish, the
        // terminal what it was.
        qWarning("velmora: a command failed: %s", error.what());
    } catch (...) {
        qWarning("velmora: a command failed with an unknown exception");
    }
    return msg(Msg::msgErrCommand);
}

bool runCommand(Interaction& ui, const std::function<void()>& command) noexcept {
    try {
        command();
        return true;
    } catch (...) {
        // Showing the failure must not fail in turn: if even the message box throws, the terminal
        // has been told and the program goes on.
        QString message;
        try {
            message = failureMessage(std::current_exception());
            ui.error(message);
        } catch (...) {
            try {
                qWarning("velmora: a command failed and its message could not be shown: %s",
                         qPrintable(message));
            } catch (...) {
            }
        }
    }
    return false;
}

} // namespace velmora
