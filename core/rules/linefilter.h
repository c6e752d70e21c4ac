#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace orvedale {

// Why an ignore rule cannot be used (the expression engine's reason), or nothing when it can.
std::optional<QString> ignoreRuleProblem(const QString& rule);

// The ignore-lines rules of a page, each compiled once: plain text matches a line that contains
// it, in any case; `/pattern/` or `/pattern/i` is a regular expression.
class LineFilter {
public:
    explicit LineFilter(const QStringList& rules);

    bool ignores(QStringView line) const;
    // The text without its ignored lines: what is compared.
    QString compared(const QString& text) const;

private:
    QStringList m_texts;
    QVector<QRegularExpression> m_patterns;
};

// Whether the lines of `after` hold a line that `before` lacks (added), and the other way round
// (removed), each line counted as often as it stands.
struct LineChanges {
    bool added = false;
    bool removed = false;
};
LineChanges lineChanges(const QString& before, const QString& after);

} // namespace orvedale
