#include "core/rules/numbercondition.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace orvedale {

namespace {

NumberVerdict alert() {
    return {true, {}};
}

NumberVerdict quiet(const QString& why) {
    return {false, QStringLiteral("number rule: ") + why};
}

NumberVerdict judgeLevel(const ReadNumber& now, const NumberMemory& memory,
                         const std::function<bool(double)>& holds, const QString& level) {
    if (!holds(now.value))
        return quiet(QStringLiteral("%1 is not %2").arg(now.written, level));
    if (memory.atPreviousRead && holds(*memory.atPreviousRead))
        return quiet(QStringLiteral("%1 was already %2").arg(now.written, level));
    return alert();
}

// Read numbers carry rounding in their last bits: 0.9 is 10 % below 1 only within it.
bool reaches(double change, double wanted, double now, double from) {
    const double slack = 1e-9 * std::max({std::abs(now), std::abs(from), std::abs(wanted)});
    return change >= wanted - slack;
}

QString rounded(double value, double decimals) {
    const double scale = std::pow(10.0, decimals);
    return numberText(std::round(value * scale) / scale);
}

NumberVerdict changedByPercent(const NumberRule& rule, const ReadNumber& now, double from) {
    const double change = std::abs(now.value - from);
    const bool reached = from == 0
                             ? now.value != 0
                             : reaches(change, std::abs(from) * rule.value / 100, now.value, from);
    if (reached)
        return alert();
    const double percent = from == 0 ? 0 : change / std::abs(from) * 100;
    return quiet(
        QStringLiteral("%1 is %2 % from %3, not %4 %")
            .arg(now.written, rounded(percent, 2), numberText(from), numberText(rule.value)));
}

NumberVerdict changedBy(const NumberRule& rule, const ReadNumber& now, double from) {
    const double change = std::abs(now.value - from);
    if (reaches(change, rule.value, now.value, from))
        return alert();
    return quiet(
        QStringLiteral("%1 is %2 from %3, not %4")
            .arg(now.written, rounded(change, 9), numberText(from), numberText(rule.value)));
}

NumberVerdict fell(const NumberRule&, const ReadNumber& now, double from) {
    if (now.value < from)
        return alert();
    return quiet(QStringLiteral("%1 did not fall from %2").arg(now.written, numberText(from)));
}

NumberVerdict rose(const NumberRule&, const ReadNumber& now, double from) {
    if (now.value > from)
        return alert();
    return quiet(QStringLiteral("%1 did not rise from %2").arg(now.written, numberText(from)));
}

using ChangeTest = NumberVerdict (*)(const NumberRule&, const ReadNumber&, double);

NumberVerdict judgeChange(const NumberRule& rule, const ReadNumber& now, const NumberMemory& memory,
                          ChangeTest test) {
    const std::optional<double> from =
        rule.against == NumberAgainst::LastAlert ? memory.atLastAlert : memory.atPreviousRead;
    if (!from)
        return quiet(QStringLiteral("first reading ") + now.written);
    return test(rule, now, *from);
}

} // namespace

NumberVerdict judgeNumber(const NumberRule& rule, const ReadNumber& now,
                          const NumberMemory& memory) {
    const double value = rule.value;
    switch (rule.when) {
    case NumberWhen::Below:
        return judgeLevel(
            now, memory, [value](double n) { return n < value; },
            QStringLiteral("below ") + numberText(value));
    case NumberWhen::Above:
        return judgeLevel(
            now, memory, [value](double n) { return n > value; },
            QStringLiteral("above ") + numberText(value));
    case NumberWhen::Outside: {
        // Either end may be typed first.
        const double low = std::min(value, rule.value2.value_or(value));
        const double high = std::max(value, rule.value2.value_or(value));
        return judgeLevel(
            now, memory, [low, high](double n) { return n < low || n > high; },
            QStringLiteral("outside %1 to %2").arg(numberText(low), numberText(high)));
    }
    case NumberWhen::ChangedByPercent:
        return judgeChange(rule, now, memory, changedByPercent);
    case NumberWhen::ChangedBy:
        return judgeChange(rule, now, memory, changedBy);
    case NumberWhen::Fell:
        return judgeChange(rule, now, memory, fell);
    case NumberWhen::Rose:
        return judgeChange(rule, now, memory, rose);
    }
    return {};
}

NumberMemory advanceNumberMemory(NumberMemory memory, double now, bool alerted) {
    memory.atPreviousRead = now;
    if (alerted || !memory.atLastAlert)
        memory.atLastAlert = now;
    return memory;
}

} // namespace orvedale
