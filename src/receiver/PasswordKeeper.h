#pragma once

#include "receiver/SecretStore.h"

#include <string>

namespace velmora {

// Remembers the receiver password in a secret store, never in the settings file.
class PasswordKeeper {
public:
    // The key of the receiver password in the store.
    static constexpr const char* kKey = "receiver-password";

    explicit PasswordKeeper(SecretStore& store) : m_store(store) {}

    // The password to put into the password box at start: one that an older settings file still
    // holds in plain text wins (it is moved to the store at the next remember()), else the
    // stored one, else the empty text.
    std::string recall(const std::string& passFromSettingsFile) const;
    // At the end of a transfer: keeps password when savePass is set, else forgets any stored one.
    // Returns false when the password was to be kept but no store took it; the caller then logs
    // kTextPasswordNotSaved. The settings file's Pass is written empty in every case.
    bool remember(bool savePass, const std::string& password);

private:
    SecretStore& m_store;
};

} // namespace velmora
