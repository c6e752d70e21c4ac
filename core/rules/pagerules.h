#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvedale {

// Which changes of the compared lines may alert.
enum class AlertOn { AnyChange, AddedLines, RemovedLines };

enum class NumberFrom { First, Pattern };
enum class DecimalMark { Auto, Point, Comma };
enum class NumberWhen { Below, Above, Outside, ChangedByPercent, ChangedBy, Fell, Rose };
// What a change condition measures from.
enum class NumberAgainst { LastAlert, PreviousCheck };

// A number read from the compared text, and when it is worth an alert.
struct NumberRule {
    NumberFrom from = NumberFrom::First;
    QString pattern; // its first capture group is the number, when `from` is Pattern
    DecimalMark decimal = DecimalMark::Auto;
    NumberWhen when = NumberWhen::Below;
    double value = 0;
    std::optional<double> value2; // the upper end of Outside
    NumberAgainst against = NumberAgainst::LastAlert;

    bool operator==(const NumberRule& o) const {
        return from == o.from && pattern == o.pattern && decimal == o.decimal && when == o.when &&
               value == o.value && value2 == o.value2 && against == o.against;
    }
    bool operator!=(const NumberRule& o) const { return !(*this == o); }
};

// What a page's text is cut down to before it is compared, and which differences alert.
struct PageRules {
    QStringList removeElements; // CSS selectors; the browser leaves their elements out
    QStringList ignoreLines;    // plain text, or /pattern/ and /pattern/i
    AlertOn alertOn = AlertOn::AnyChange;
    std::optional<NumberRule> number;

    bool isDefault() const { return *this == PageRules(); }
    bool operator==(const PageRules& o) const {
        return removeElements == o.removeElements && ignoreLines == o.ignoreLines &&
               alertOn == o.alertOn && number == o.number;
    }
    bool operator!=(const PageRules& o) const { return !(*this == o); }
};

} // namespace orvedale
