#include "core/jsonkeys.h"

#include <QJsonArray>

#include <utility>

namespace orvedale {

JsonKeys::JsonKeys(const QJsonObject& json, QStringList& problems, QString prefix)
    : m_json(json), m_problems(problems), m_prefix(std::move(prefix)) {}

QString JsonKeys::shown(const char* key) const {
    return inQuotes(m_prefix + QLatin1String(key));
}

bool JsonKeys::refuse(const char* key, const char* what) const {
    addProblem(shown(key) + QLatin1String(" is ") + QLatin1String(what));
    return false;
}

bool JsonKeys::read(const char* key, bool& target) const {
    const QJsonValue value = this->value(key);
    if (value.isBool()) {
        target = value.toBool();
        return true;
    }
    return value.isUndefined() || refuse(key, "neither true nor false");
}

bool JsonKeys::read(const char* key, QString& target) const {
    const QJsonValue value = this->value(key);
    if (value.isString()) {
        target = value.toString();
        return true;
    }
    return value.isUndefined() || refuse(key, "not a text");
}

bool JsonKeys::read(const char* key, double& target) const {
    const QJsonValue value = this->value(key);
    if (value.isDouble()) {
        target = value.toDouble();
        return true;
    }
    return value.isUndefined() || refuse(key, "not a number");
}

bool JsonKeys::read(const char* key, QStringList& target) const {
    const QJsonValue value = this->value(key);
    if (value.isUndefined()) {
        return true;
    }
    QStringList texts;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& item : array) {
        if (!item.isString()) {
            break;
        }
        texts << item.toString();
    }
    if (!value.isArray() || texts.size() != array.size()) {
        return refuse(key, "not a list of texts");
    }
    target = texts;
    return true;
}

bool JsonKeys::read(const char* key, std::optional<double>& target) const {
    const QJsonValue value = this->value(key);
    if (value.isDouble() || value.isNull()) {
        target = value.isNull() ? std::nullopt : std::optional(value.toDouble());
        return true;
    }
    return value.isUndefined() || refuse(key, "neither null nor a number");
}

std::optional<JsonKeys> JsonKeys::object(const char* key) const {
    const QJsonValue value = this->value(key);
    if (value.isObject()) {
        return JsonKeys(value.toObject(), m_problems, m_prefix + QLatin1String(key) + u'.');
    }
    if (!value.isUndefined() && !value.isNull()) {
        refuse(key, "neither null nor an object");
    }
    return std::nullopt;
}

} // namespace orvedale
