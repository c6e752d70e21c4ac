#pragma once

#include "core/secretstore.h"

namespace orvedale {

// The desktop's Secret Service (GNOME Keyring, KWallet) through QtKeychain, never a file of its
// own: without a keyring, writing fails and nothing is stored elsewhere. Each call waits for the
// keyring in a local event loop, so the window keeps drawing while it asks for an unlock.
class KeyringSecrets final : public SecretStore {
public:
    Read read(const QString& key) override;
    std::optional<QString> write(const QString& key, const QString& value) override;
};

} // namespace orvedale
