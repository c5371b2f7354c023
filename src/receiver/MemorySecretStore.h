#pragma once

#include "receiver/SecretStore.h"

#include <map>

namespace velmora {

// A secret store in memory. It can be switched off to stand for a desktop without a store.
class MemorySecretStore : public SecretStore {
public:
    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& secret) override;
    bool remove(const std::string& key) override;

    void setAvailable(bool available) { m_available = available; }
    size_t size() const { return m_secrets.size(); }

private:
    std::map<std::string, std::string> m_secrets;
    bool m_available = true;
};

} // namespace velmora
