#include "ui/editor/CommandBoundary.h"

#include "base/Errors.h"
#include "lang/Catalogue.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/UiText.h"

#include <QtGlobal>
#include <exception>

namespace velmora {
namespace {

// The failure's own text (a VelmoraError's), or the general failure text. Showing it must not fail
// in turn: if even the message box throws, the failure is written to the terminal and the program
// goes on.
void show(Interaction& ui, const char* what, bool ownText) noexcept {
    try {
        ui.error(ownText ? QString::fromUtf8(what) : msg(Msg::msgErrCommand));
    } catch (...) {
        qWarning("velmora: a command failed and its message could not be shown: %s", what);
    }
}

} // namespace

bool runCommand(Interaction& ui, const std::function<void()>& command) noexcept {
    try {
        command();
        return true;
    } catch (const VelmoraError& error) {
        show(ui, error.what(), true);
    } catch (const std::exception& error) {
        // Not a failure the program knows: the user learns that the command did not finish, the
        // terminal what it was.
        qWarning("velmora: a command failed: %s", error.what());
        show(ui, error.what(), false);
    } catch (...) {
        qWarning("velmora: a command failed with an unknown exception");
        show(ui, "unknown exception", false);
    }
    return false;
}

} // namespace velmora
