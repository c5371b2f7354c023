/*
 * Picks the password for the start and keeps or erases the one entry under kKey at the end.
 */
#include "receiver/PasswordKeeper.h"

namespace velmora {

std::string PasswordKeeper::recall(const std::string& passFromSettingsFile) const {
    if (!passFromSettingsFile.empty())
        return passFromSettingsFile;
    return m_store.get(kKey).value_or(std::string());
}

bool PasswordKeeper::remember(bool savePass, const std::string& password) {
    if (!savePass) {
        // The result is dropped: with nothing to keep, a failed removal is not reported.
        m_store.remove(kKey);
        return true;
    }
    return m_store.set(kKey, password);
}

} // namespace velmora
