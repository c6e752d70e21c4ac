#include "core/rules/linefilter.h"

#include "core/rules/userexpression.h"

#include <QHash>

namespace orvedale {
namespace {

QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    return lines;
}

} // namespace

std::optional<QString> ignoreRuleProblem(const QString& rule) {
    const std::optional<QRegularExpression> expression = lineExpression(rule);
    if (!expression || expression->isValid()) {
        return std::nullopt;
    }
    return QStringLiteral("%1: %2 at character %3")
        .arg(rule, expression->errorString())
        .arg(expression->patternErrorOffset());
}

LineFilter::LineFilter(const QStringList& rules) {
    for (const QString& rule : rules) {
        if (rule.isEmpty()) {
            continue;
        }
        if (std::optional<QRegularExpression> expression = lineExpression(rule)) {
            expression->optimize();
            m_patterns.append(*expression);
        } else {
            m_texts.append(rule);
        }
    }
}

bool LineFilter::ignores(QStringView line) const {
    for (const QString& text : m_texts) {
        if (line.contains(text, Qt::CaseInsensitive)) {
            return true;
        }
    }
    for (const QRegularExpression& pattern : m_patterns) {
        if (pattern.match(line).hasMatch()) {
            return true;
        }
    }
    return false;
}

QString LineFilter::compared(const QString& text) const {
    if (m_texts.isEmpty() && m_patterns.isEmpty()) {
        return text;
    }
    QString kept;
    kept.reserve(text.size());
    const QStringView whole(text);
    qsizetype start = 0;
    bool first = true;
    while (start <= whole.size()) {
        qsizetype end = whole.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            end = whole.size();
        }
        const QStringView line = whole.sliced(start, end - start);
        if (!ignores(line)) {
            if (!first) {
                kept += QLatin1Char('\n');
            }
            kept += line;
            first = false;
        }
        start = end + 1;
    }
    return kept;
}

LineChanges lineChanges(const QString& before, const QString& after) {
    QHash<QString, int> count;
    for (const QString& line : linesOf(before)) {
        ++count[line];
    }
    LineChanges changes;
    for (const QString& line : linesOf(after)) {
        int& left = count[line];
        if (left > 0) {
            --left;
        } else {
            changes.added = true;
        }
    }
    for (auto it = count.cbegin(); it != count.cend() && !changes.removed; ++it) {
        changes.removed = it.value() > 0;
    }
    return changes;
}

} // namespace orvedale
