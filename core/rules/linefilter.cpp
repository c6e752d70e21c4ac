#include "core/rules/linefilter.h"

#include <QHash>

namespace orvedale {
namespace {

struct Pattern {
    QString expression;
    bool anyCase = false;
};

// `/pattern/` or `/pattern/i`; anything else is plain text.
std::optional<Pattern> patternOf(const QString& rule) {
    if (rule.size() >= 2 && rule.startsWith(QLatin1Char('/'))) {
        if (rule.endsWith(QLatin1Char('/'))) {
            return Pattern{rule.mid(1, rule.size() - 2), false};
        }
        if (rule.size() >= 3 && rule.endsWith(QLatin1String("/i"))) {
            return Pattern{rule.mid(1, rule.size() - 3), true};
        }
    }
    return std::nullopt;
}

QRegularExpression compile(const Pattern& pattern) {
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (pattern.anyCase) {
        options |= QRegularExpression::CaseInsensitiveOption;
    }
    return QRegularExpression(pattern.expression, options);
}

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
    const std::optional<Pattern> pattern = patternOf(rule);
    if (!pattern) {
        return std::nullopt;
    }
    const QRegularExpression expression = compile(*pattern);
    if (expression.isValid()) {
        return std::nullopt;
    }
    return QStringLiteral("%1: %2 at character %3")
        .arg(rule, expression.errorString())
        .arg(expression.patternErrorOffset());
}

LineFilter::LineFilter(const QStringList& rules) {
    for (const QString& rule : rules) {
        if (rule.isEmpty()) {
            continue;
        }
        if (const std::optional<Pattern> pattern = patternOf(rule)) {
            m_patterns.append(compile(*pattern));
            m_patterns.last().optimize();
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
    if (isEmpty()) {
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
