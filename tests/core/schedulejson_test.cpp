/*
 * Checks how a page's check interval, active hours and pause flag are turned into a JSON object
 * and read back. A schedule goes through scheduleToJson and Qt's JSON text form to
 * scheduleFromJson, which returns a schedule and adds a message to a caller's list for a value it
 * refuses. A missing or refused key leaves its default in place, so the tests look at both the
 * returned schedule and the list. A null interval or null hours means that the part is not set,
 * which differs from an empty object.
 */
#include "core/schedule/schedulejson.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvedale;

namespace {

// Text that does not parse gives a null document, whose object() is empty. A typing mistake in a
// test's JSON would therefore read as a schedule with all keys missing, not as an error.
QJsonObject parsed(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

PageSchedule schedule(std::optional<CheckInterval> interval, std::optional<ActiveHours> hours,
                      bool paused = false) {
    return PageSchedule{interval, hours, paused};
}

} // namespace

TEST(ScheduleJson, WritesTheDocumentedKeysAndReadsThemBack) {
    // QJsonObject keeps its keys sorted, so the text has a fixed order and can be compared byte
    // for byte. The mask 0x1f has its five low bits set and comes out as the five names mon to
    // fri.
    EXPECT_EQ(QJsonDocument(scheduleToJson(schedule(CheckInterval{90, IntervalUnit::Minutes},
                                                    ActiveHours{0x1f, {8, 0}, {18, 0}})))
                  .toJson(QJsonDocument::Compact),
              QByteArray(R"({"activeHours":{"days":["mon","tue","wed","thu","fri"],)"
                         R"("from":"08:00","to":"18:00"},"interval":{"every":90,)"
                         R"("unit":"minutes"},"paused":false})"));
    // These values sit at the edges: neither part set, a pause alone, the largest 32-bit count,
    // and hours that run past midnight, such as 22:00 to 06:00.
    const PageSchedule cases[] = {
        PageSchedule(),
        schedule(std::nullopt, std::nullopt, true),
        schedule(CheckInterval{1, IntervalUnit::Hours}, std::nullopt),
        schedule(CheckInterval{2147483647, IntervalUnit::Days}, std::nullopt, true),
        schedule(std::nullopt, ActiveHours{0x40, {22, 0}, {6, 0}}),
        schedule(CheckInterval{15, IntervalUnit::Minutes}, ActiveHours{0x61, {0, 0}, {23, 59}}),
        schedule(CheckInterval{3, IntervalUnit::Days}, ActiveHours{0x7f, {23, 59}, {0, 0}}, true),
    };
    for (const PageSchedule& written : cases) {
        const QByteArray text = QJsonDocument(scheduleToJson(written)).toJson();
        QStringList problems;
        // The text is parsed again, so the comparison covers the written form and not just the
        // object in memory.
        EXPECT_EQ(scheduleFromJson(QJsonDocument::fromJson(text).object(), problems), written)
            << text.toStdString();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(ScheduleJson, MissingKeysTakeTheirDefaults) {
    QStringList problems;
    EXPECT_EQ(scheduleFromJson(parsed(R"({"later": 1})"), problems), PageSchedule());
    // An empty interval object gives a default CheckInterval, not an unset one. Hours that name
    // just "to" take the days 0x1f and the start 08:00 from the defaults.
    EXPECT_EQ(
        scheduleFromJson(parsed(R"({"interval": {}, "activeHours": {"to": "20:30"}})"), problems),
        schedule(CheckInterval(), ActiveHours{0x1f, {8, 0}, {20, 30}}));
    EXPECT_EQ(scheduleFromJson(parsed(R"({"interval": null, "activeHours": null})"), problems),
              PageSchedule());
    // The same list went through all three reads, so one check at the end covers them: neither the
    // unknown key "later" nor a null is a problem.
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(ScheduleJson, RefusesWhatTheDialogCouldNotSetNamingTheKey) {
    // Each row breaks one rule. 3e9 is a whole number but lies above 2147483647, the largest count
    // the round trip above uses, and "90" in quotes is refused because it is a text.
    const struct {
        const char* json;
        const char* problemPart;
    } cases[] = {
        {R"({"interval": 90})", "\"interval\" is neither null nor an object"},
        {R"({"interval": {"every": 0}})", "\"interval.every\" is not a whole number from 1"},
        {R"({"interval": {"every": -5}})", "\"interval.every\""},
        {R"({"interval": {"every": 1.5}})", "\"interval.every\""},
        {R"({"interval": {"every": "90"}})", "\"interval.every\""},
        {R"({"interval": {"every": 3e9}})", "\"interval.every\""},
        {R"({"interval": {"unit": "weeks"}})",
         "\"interval.unit\" is \"weeks\", not \"minutes\", \"hours\" or \"days\""},
        {R"({"activeHours": true})", "\"activeHours\" is neither null nor an object"},
        {R"({"activeHours": {"days": []}})", "at least one day"},
        {R"({"activeHours": {"days": ["mon", "monday"]}})",
         "\"activeHours.days\" is not a list of \"mon\""},
        {R"({"activeHours": {"days": "mon"}})", "\"activeHours.days\" is not a list"},
        {R"({"activeHours": {"days": ["mon", 2]}})", "\"activeHours.days\" is not a list"},
        {R"({"activeHours": {"from": "25:00"}})",
         "\"activeHours.from\" is \"25:00\", not a time from \"00:00\" to \"23:59\""},
        {R"({"activeHours": {"to": "18:60"}})", "\"activeHours.to\" is \"18:60\""},
        {R"({"activeHours": {"to": "6 pm"}})", "\"activeHours.to\" is \"6 pm\""},
        {R"({"activeHours": {"to": 18}})", "\"activeHours.to\" is not a text"},
        {R"({"activeHours": {"from": "09:00", "to": "09:00"}})",
         "cannot begin and end at the same time"},
        {R"({"paused": 0})", "\"paused\" is neither true nor false"},
    };
    for (const auto& c : cases) {
        QStringList problems;
        const PageSchedule read = scheduleFromJson(parsed(c.json), problems);
        // This has to be an ASSERT because problems[0] is read next. Exactly one message also
        // shows that a refused value does not set off a second complaint, for example about the
        // days and then the hours.
        ASSERT_EQ(problems.size(), 1) << c.json << "\n"
                                      << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(problems[0].contains(QLatin1String(c.problemPart)))
            << problems[0].toStdString();
        // The key keeps its default.
        EXPECT_FALSE(read.paused) << c.json;
        // The interval may be unset here, as in the rows about activeHours. Where it is set, as
        // for "every": 0, the refused number must not have got into it.
        if (read.interval) {
            EXPECT_EQ(*read.interval, CheckInterval()) << c.json;
        }
    }
}
