#pragma once

#include "core/rules/pagerules.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace orvedale {

struct ReadNumber {
    double value;
    QString written; // as it stands in the text, "11.00", for reasons shown to the user
};

// The number a rule reads from the compared text: the first number of the text, or of the first
// capture group of the rule's expression. The locale settles only "1.234" and "1,234" when the
// decimal mark is Auto. Nothing when the text holds no number there.
std::optional<ReadNumber> readNumber(const QString& comparedText, const NumberRule& rule,
                                     const QLocale& locale);

// Why an expression cannot read a number: the engine's reason with where it stands, or that it
// has no capture group. Nothing when it can.
std::optional<QString> patternProblem(const QString& pattern);

// The short form a number is shown in: "1234.5", "-5".
QString numberText(double value);

} // namespace orvedale
