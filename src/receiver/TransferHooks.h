#pragma once

#include "lang/Catalogue.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace velmora {

// One line of the connection log. A dated line gets the current date and time appended by
// whoever shows it, directly after the text; the tool prints the text as it stands.
struct LogLine {
    std::string text;
    bool dated = false;
    bool operator==(const LogLine&) const = default;
};

// What a receiver transfer tells its caller while it runs. Every member may be left empty.
struct TransferHooks {
    std::function<void()> clearLog;                  // the log starts afresh
    std::function<void(const LogLine&)> log;         // append a line
    std::function<void(const std::string&)> failure; // show a failure in a message box
    std::function<void()> repaint;                   // let the window show the lines so far
    // Writes the connection fields to the settings file where the transfer's closing step does.
    // A VelmoraError it throws is reported as a log line and a failure; the transfer still ends
    // in order.
    std::function<void()> saveSettings;
    // Bytes of the file on its way and its whole size (0 when not known), as they move.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    // Asked when the receiver shows an SSH host key that is known nowhere: the host and the key's
    // fingerprint ("SHA256:..."). True accepts the key (it is kept in the program's own list);
    // false, or no function, refuses it and nothing is sent.
    std::function<bool(const std::string& host, const std::string& fingerprint)> acceptHostKey;
    // Set by the caller (from any thread) to stop the transfer: the step running ends within about
    // a second, the closing steps still run.
    const std::atomic<bool>* stop = nullptr;

    bool stopRequested() const { return stop && stop->load(); }

    void line(Msg msg) const { say({text(msg), false}); }
    void datedLine(Msg msg) const { say({text(msg), true}); }
    void say(const LogLine& l) const {
        if (log)
            log(l);
    }
    void fail(const std::string& message) const {
        if (failure)
            failure(message);
    }
    void letRepaint() const {
        if (repaint)
            repaint();
    }
    void startLog() const {
        if (clearLog)
            clearLog();
    }
    // Runs saveSettings; a failure becomes a log line and a message.
    void writeSettings() const {
        if (!saveSettings)
            return;
        try {
            saveSettings();
        } catch (const std::exception& e) {
            say({e.what(), false});
            fail(e.what());
        }
    }
};

} // namespace velmora
