#pragma once

#include <QString>

#include <stdexcept>

namespace orvedale {

// A failure inside a monitoring tick: reported with the number of the tick's statement.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

} // namespace orvedale
