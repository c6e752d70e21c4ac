#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace orvedale {

// The names an enumeration is written with in JSON.
template <typename E> using JsonNames = std::initializer_list<std::pair<E, const char*>>;

template <typename E> QString jsonNameOf(const JsonNames<E>& names, E value) {
    for (const auto& [e, name] : names) {
        if (e == value) {
            return QLatin1String(name);
        }
    }
    return {};
}

inline QString inQuotes(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Reads the key into `target` when it is one of the names; leaves the default otherwise and adds
// a problem that names the key as `shownKey` and the names allowed.
template <typename E>
void readJsonName(const QJsonObject& json, const char* key, const QString& shownKey,
                  const JsonNames<E>& names, E& target, QStringList& problems) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined()) {
        return;
    }
    QStringList allowed;
    for (const auto& [e, name] : names) {
        if (value.toString() == QLatin1String(name)) {
            target = e;
            return;
        }
        allowed << inQuotes(QLatin1String(name));
    }
    const QString last = allowed.takeLast();
    problems << QStringLiteral("%1 is %2, not %3 or %4")
                    .arg(inQuotes(shownKey),
                         value.isString() ? inQuotes(value.toString().left(40))
                                          : QStringLiteral("not a text"),
                         allowed.join(QStringLiteral(", ")), last);
}

} // namespace orvedale
