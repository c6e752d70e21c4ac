#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace orvedale {

// An expression a user typed, compiled the one way the rules check it and run it: Perl syntax
// with Unicode classes, so that \w and \d match every script; `anyCase` ignores case.
QRegularExpression userExpression(const QString& pattern, bool anyCase = false);

// The expression of a rule line, `/pattern/` or `/pattern/i`; nothing for a line of plain text.
std::optional<QRegularExpression> lineExpression(const QString& line);

} // namespace orvedale
