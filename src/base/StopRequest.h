#pragma once

#include "base/Errors.h"

#include <functional>

namespace velmora {

// Long reading thrown over because it was asked to stop; the text says so. Whoever asked knows
// why, so the window shows no error box for it.
class Stopped : public VelmoraError {
public:
    Stopped() : VelmoraError("The reading was stopped.") {}
};

// One request to stop the long work under way (opening a file or an archive), for the whole
// process: the window's Stop button and SIGINT and SIGTERM set it, the readers look at it between
// the pieces of their work (each archive entry, each 64 KiB unpacked or parsed) and give up with
// Stopped, leaving everything as it was. request() may be called from a signal handler.
class StopRequest {
public:
    static void request() noexcept;
    // A new open begins with no request.
    static void clear() noexcept;
    static bool requested() noexcept;
    // Runs the poll, then throws Stopped when a stop was asked for.
    static void check();
    // What check() runs first, on the thread that set it: the window lets its events (the click on
    // Stop) run there. One at a time; nullptr for none.
    static void setPoll(std::function<void()> poll);
};

} // namespace velmora
