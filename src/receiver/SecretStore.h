#pragma once

#include <optional>
#include <string>

namespace velmora {

// A place for secrets outside every file of the program: the desktop's secret store in the
// editor, memory in tests. Calls block until the store has answered.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The secret kept under key; nothing when there is none or no store can be reached.
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // Keeps secret under key, replacing an older one; false when no store is available or it refused.
    virtual bool set(const std::string& key, const std::string& secret) = 0;
    // Forgets the secret under key; true also when there was none.
    virtual bool remove(const std::string& key) = 0;
};

} // namespace velmora
