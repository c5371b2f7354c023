#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace velmora {

class Interaction;

// The one way a user's command runs, whether a navigation item, a key, a hint panel or a button
// started it: a VelmoraError is shown with its own text, any other exception with the general
// failure text. Nothing leaves for Qt's event loop, which cannot carry an exception. False when the
// command failed. Start-up runs through it too, before the window exists.
bool runCommand(Interaction& ui, const std::function<void()>& command) noexcept;

// The text a failure is shown with: a VelmoraError's own text, the general failure text for any
// other exception, which is written to the terminal as well so that what it was is not lost. For
// failures that are shown later or elsewhere than where they were caught, such as the end of a
// receiver transfer on the window's thread.
QString failureMessage(const std::exception_ptr& failure);

// The same as a slot for connect(): the command gets as many of the signal's arguments as it takes
// (the return type tells Qt which calls are possible).
template <typename Command> auto guarded(Interaction& ui, Command command) {
    return [&ui, command = std::move(command)](auto&&... args)
               -> decltype(std::declval<const Command&>()(std::forward<decltype(args)>(args)...), void()) {
        runCommand(ui, [&] { command(std::forward<decltype(args)>(args)...); });
    };
}

} // namespace velmora
