#pragma once

#include "receiver/SecretStore.h"

#include <QString>

namespace velmora {

// The desktop's secret store (Secret Service, KWallet, ...) through QtKeychain. Each call waits
// for the store's answer; meanwhile the window keeps painting but takes no input. A desktop
// without a store answers every call with a failure, and nothing is ever kept anywhere else:
// QtKeychain's plain-text fallback stays off.
class KeychainSecretStore : public SecretStore {
public:
    // service groups the program's secrets in the store.
    explicit KeychainSecretStore(QString service = QStringLiteral("Velmora"));

    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& secret) override;
    bool remove(const std::string& key) override;

private:
    QString m_service;
};

} // namespace velmora
