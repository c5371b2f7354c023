#pragma once

namespace velmora {

// Lines of the receiver link that the message catalogue does not have: they report the safety
// checks and the passive-mode retry of this program.
inline constexpr const char* kTextUnsafeCredentials =
    "The user name or password contains a control character (for example a line break). "
    "Nothing was sent to the receiver; please correct the entry.";
inline constexpr const char* kTextPassiveRetry =
    "The receiver could not open the data connection in active mode; "
    "this transfer is tried once more in passive mode.";
inline constexpr const char* kTextPasswordNotSaved =
    "The password could not be saved: no secret store is available on this desktop. "
    "It will not be remembered.";

} // namespace velmora
