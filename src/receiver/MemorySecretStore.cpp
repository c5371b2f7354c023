/*
 * Keeps secrets in a map that lives as long as the object; while it is switched off, reads and
 * changes are refused but the entries stay.
 */
#include "receiver/MemorySecretStore.h"

namespace velmora {

std::optional<std::string> MemorySecretStore::get(const std::string& key) {
    if (!m_available)
        return std::nullopt;
    const auto it = m_secrets.find(key);
    if (it == m_secrets.end())
        return std::nullopt;
    return it->second;
}

bool MemorySecretStore::set(const std::string& key, const std::string& secret) {
    if (!m_available)
        return false;
    m_secrets[key] = secret;
    return true;
}

bool MemorySecretStore::remove(const std::string& key) {
    if (!m_available)
        return false;
    // An absent key counts as removed too; false means only that the store is off.
    m_secrets.erase(key);
    return true;
}

} // namespace velmora
