#include "core/rules/userexpression.h"

namespace orvedale {

QRegularExpression userExpression(const QString& pattern, bool anyCase) {
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (anyCase) {
        options |= QRegularExpression::CaseInsensitiveOption;
    }
    return QRegularExpression(pattern, options);
}

std::optional<QRegularExpression> lineExpression(const QString& line) {
    if (!line.startsWith(QLatin1Char('/'))) {
        return std::nullopt;
    }
    if (line.size() >= 2 && line.endsWith(QLatin1Char('/'))) {
        return userExpression(line.mid(1, line.size() - 2));
    }
    if (line.size() >= 3 && line.endsWith(QLatin1String("/i"))) {
        return userExpression(line.mid(1, line.size() - 3), true);
    }
    return std::nullopt;
}

} // namespace orvedale
