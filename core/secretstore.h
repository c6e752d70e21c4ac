#pragma once

#include <QString>

#include <optional>

namespace orvedale {

// Secrets kept outside the settings file, in the desktop's keyring.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    struct Read {
        QString value;                  // empty: none is kept
        std::optional<QString> failure; // no keyring, or it refused
    };
    virtual Read read(const QString& key) = 0;
    // Keeps the secret, or forgets it when empty; the reason of a failure, when nothing was kept.
    virtual std::optional<QString> write(const QString& key, const QString& value) = 0;
};

} // namespace orvedale
