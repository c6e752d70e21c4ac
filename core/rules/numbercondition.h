#pragma once

#include "core/rules/numberreading.h"
#include "core/rules/pagerules.h"

#include <QString>

#include <optional>

namespace orvedale {

// What a page's number rule remembers between reads.
struct NumberMemory {
    std::optional<double> atLastAlert;
    std::optional<double> atPreviousRead;
    bool operator==(const NumberMemory& other) const {
        return atLastAlert == other.atLastAlert && atPreviousRead == other.atPreviousRead;
    }
};

struct NumberVerdict {
    bool alert = false;
    QString reason; // why not, "number rule: 11.00 is not below 10"; empty on an alert
};

// Whether the number read now is worth an alert. A level (below, above, outside) alerts when it
// is reached, not again while it holds; a change measures from the number the rule says.
NumberVerdict judgeNumber(const NumberRule& rule, const ReadNumber& now,
                          const NumberMemory& memory);

// The memory after a read. The first read is where a slow drift is measured from.
NumberMemory advanceNumberMemory(NumberMemory memory, double now, bool alerted);

} // namespace orvedale
