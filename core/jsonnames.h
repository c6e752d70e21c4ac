#pragma once

#include <QLatin1String>
#include <QString>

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

} // namespace orvedale
