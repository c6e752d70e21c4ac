#include "core/rules/numbercondition.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvedale;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

NumberRule when(NumberWhen condition, double value,
                NumberAgainst against = NumberAgainst::LastAlert) {
    NumberRule rule;
    rule.when = condition;
    rule.value = value;
    rule.against = against;
    return rule;
}

NumberRule outside(double low, std::optional<double> high) {
    NumberRule rule = when(NumberWhen::Outside, low);
    rule.value2 = high;
    return rule;
}

ReadNumber read(double value) {
    return {value, numberText(value)};
}

// Feeds the reads through the rule as the watch does and tells which of them alerted.
std::vector<int> alertsOver(const NumberRule& rule, const std::vector<double>& values) {
    std::vector<int> alerts;
    NumberMemory memory;
    for (int i = 0; i < int(values.size()); ++i) {
        const NumberVerdict verdict = judgeNumber(rule, read(values[i]), memory);
        EXPECT_EQ(verdict.reason.isEmpty(), verdict.alert) << verdict.reason.toStdString();
        if (verdict.alert)
            alerts.push_back(i);
        memory = advanceNumberMemory(memory, values[i], verdict.alert);
    }
    return alerts;
}

constexpr auto previous = NumberAgainst::PreviousCheck;

} // namespace

TEST(NumberCondition, AlertsAtTheReadsThatMeetIt) {
    struct Case {
        const char* name;
        NumberRule rule;
        std::vector<double> values;
        std::vector<int> alerts;
    };
    const Case cases[] = {
        {"below: once, when it gets there", when(NumberWhen::Below, 70), {80, 69, 68}, {1}},
        {"below from the first read, and again after rising",
         when(NumberWhen::Below, 70),
         {69, 68, 70, 65},
         {0, 3}},
        {"above", when(NumberWhen::Above, 100), {90, 101, 100, 100.5}, {1, 3}},
        {"outside a range, either way", outside(10, 20), {15, 21, 25, 19, 9}, {1, 4}},
        {"outside a range typed high end first", outside(20, 10), {15, 21}, {1}},
        {"outside a single value", outside(10, std::nullopt), {10, 10, 11, 12, 10, 9}, {2, 5}},
        {"5 % against the last alert: a slow drift",
         when(NumberWhen::ChangedByPercent, 5),
         {100, 99, 98, 97, 96, 95, 94},
         {5}},
        {"5 % against the previous read: never",
         when(NumberWhen::ChangedByPercent, 5, previous),
         {100, 99, 98, 97, 96, 95, 94},
         {}},
        {"5 % measured anew from each alert",
         when(NumberWhen::ChangedByPercent, 5),
         {100, 104, 105, 110, 115.5},
         {2, 4}},
        {"10 % of a fraction", when(NumberWhen::ChangedByPercent, 10), {1, 0.9}, {1}},
        {"percent from zero: any change",
         when(NumberWhen::ChangedByPercent, 50),
         {0, 0, 0.01},
         {2}},
        {"by an amount, adding up", when(NumberWhen::ChangedBy, 5), {10, 7, 4, 2}, {2}},
        {"by an amount against the previous read",
         when(NumberWhen::ChangedBy, 5, previous),
         {10, 7, 4, 2, 8},
         {4}},
        {"by an amount of cents", when(NumberWhen::ChangedBy, 0.2), {0.1, 0.3}, {1}},
        {"fell against the previous read",
         when(NumberWhen::Fell, 0, previous),
         {10, 9, 9, 8, 8.5},
         {1, 3}},
        {"fell against the first read",
         when(NumberWhen::Fell, 0),
         {10, 11, 10.5, 9.9, 9.8},
         {3, 4}},
        {"rose against the last alert", when(NumberWhen::Rose, 0), {10, 9, 10, 10.5, 10.4}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(alertsOver(c.rule, c.values), c.alerts);
    }
}

TEST(NumberCondition, TellsWhyAReadIsNoAlert) {
    struct Case {
        NumberRule rule;
        ReadNumber now;
        NumberMemory memory;
        const char* reason;
    };
    const Case cases[] = {
        {when(NumberWhen::Below, 10), {11, s("11.00")}, {}, "number rule: 11.00 is not below 10"},
        {when(NumberWhen::Below, 10),
         {9.5, s("9.50")},
         {9, 9},
         "number rule: 9.50 was already below 10"},
        {when(NumberWhen::Above, 2.5), {2, s("2")}, {}, "number rule: 2 is not above 2.5"},
        {outside(10, 20), {15, s("15")}, {}, "number rule: 15 is not outside 10 to 20"},
        {when(NumberWhen::ChangedByPercent, 5),
         {99, s("99")},
         {100, 99.5},
         "number rule: 99 is 1 % from 100, not 5 %"},
        {when(NumberWhen::ChangedByPercent, 5, previous),
         {98, s("98")},
         {100, 99.5},
         "number rule: 98 is 1.51 % from 99.5, not 5 %"},
        {when(NumberWhen::ChangedBy, 2),
         {99.5, s("99,50")},
         {100, 100},
         "number rule: 99,50 is 0.5 from 100, not 2"},
        {when(NumberWhen::ChangedBy, 1),
         {0.3, s("0.30")},
         {0.1, 0.1},
         "number rule: 0.30 is 0.2 from 0.1, not 1"},
        {when(NumberWhen::Fell, 0),
         {101, s("101")},
         {100, 100},
         "number rule: 101 did not fall from 100"},
        {when(NumberWhen::Rose, 0, previous),
         {-2, s("\u22122")},
         {5, -1},
         "number rule: \u22122 did not rise from -1"},
        {when(NumberWhen::ChangedBy, 1), {100, s("100")}, {}, "number rule: first reading 100"},
        {when(NumberWhen::Fell, 0, previous),
         {100, s("100")},
         {90, std::nullopt},
         "number rule: first reading 100"},
    };
    for (const Case& c : cases) {
        const NumberVerdict verdict = judgeNumber(c.rule, c.now, c.memory);
        EXPECT_FALSE(verdict.alert) << c.reason;
        EXPECT_EQ(verdict.reason, s(c.reason));
    }
}

TEST(NumberCondition, RemembersThePreviousReadAndTheLastAlert) {
    NumberMemory memory = advanceNumberMemory({}, 100, false);
    EXPECT_EQ(memory.atLastAlert, 100);
    EXPECT_EQ(memory.atPreviousRead, 100);
    memory = advanceNumberMemory(memory, 97, false);
    EXPECT_EQ(memory.atLastAlert, 100);
    EXPECT_EQ(memory.atPreviousRead, 97);
    memory = advanceNumberMemory(memory, 94, true);
    EXPECT_EQ(memory.atLastAlert, 94);
    EXPECT_EQ(memory.atPreviousRead, 94);
}
