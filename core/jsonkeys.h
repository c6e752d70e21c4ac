#pragma once

#include "core/jsonnames.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvedale {

// Reads the optional keys of one JSON object. A missing key leaves its target as it is; a value
// it cannot take leaves the target too, adds a problem that names the key after `prefix`
// ("number." for "number.value"), and makes the read return false.
class JsonKeys {
public:
    JsonKeys(const QJsonObject& json, QStringList& problems, QString prefix = {});

    bool read(const char* key, bool& target) const;
    bool read(const char* key, QString& target) const;
    bool read(const char* key, double& target) const;
    bool read(const char* key, QStringList& target) const;
    // Null reads as nothing.
    bool read(const char* key, std::optional<double>& target) const;
    // One of `names`.
    template <typename E> bool read(const char* key, const JsonNames<E>& names, E& target) const;

    // The keys of an inner object, named "key.inner"; nothing when the key is missing or null.
    std::optional<JsonKeys> object(const char* key) const;

    QJsonValue value(const char* key) const { return m_json.value(QLatin1String(key)); }
    // The key as a problem names it, in quotes.
    QString shown(const char* key) const;
    void addProblem(const QString& problem) const { m_problems << problem; }

private:
    bool refuse(const char* key, const char* what) const;

    QJsonObject m_json;
    QStringList& m_problems;
    QString m_prefix;
};

template <typename E>
bool JsonKeys::read(const char* key, const JsonNames<E>& names, E& target) const {
    const QJsonValue value = this->value(key);
    if (value.isUndefined()) {
        return true;
    }
    QStringList allowed;
    for (const auto& [e, name] : names) {
        if (value.toString() == QLatin1String(name)) {
            target = e;
            return true;
        }
        allowed << inQuotes(QLatin1String(name));
    }
    const QString last = allowed.takeLast();
    addProblem(QStringLiteral("%1 is %2, not %3 or %4")
                   .arg(shown(key),
                        value.isString() ? inQuotes(value.toString().left(40))
                                         : QStringLiteral("not a text"),
                        allowed.join(QStringLiteral(", ")), last));
    return false;
}

} // namespace orvedale
