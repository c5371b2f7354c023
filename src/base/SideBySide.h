#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace velmora {

// Runs `beside` on a second thread while `here` runs on this one, and returns once both are done.
// Where no second thread can be started, the two run one after the other. What `beside` throws is
// thrown here once both are done.
template <typename Here, typename Beside> void runSideBySide(Here&& here, Beside&& beside) {
    std::exception_ptr failure;
    auto guarded = [&] {
        try {
            beside();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    {
        std::jthread worker;
        try {
            worker = std::jthread(guarded);
        } catch (const std::system_error&) {
            guarded();
        }
        here();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace velmora
