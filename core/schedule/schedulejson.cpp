#include "core/schedule/schedulejson.h"

#include "core/jsonkeys.h"
#include "core/schedule/activehours.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace orvedale {
namespace {

const JsonNames<IntervalUnit> kUnits = {{IntervalUnit::Minutes, "minutes"},
                                        {IntervalUnit::Hours, "hours"},
                                        {IntervalUnit::Days, "days"}};
// Bit 0 is Monday.
const char* const kDayNames[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
const QString kTimeFormat = QStringLiteral("HH:mm");

std::optional<CheckInterval> readInterval(const JsonKeys& keys) {
    const std::optional<JsonKeys> json = keys.object("interval");
    if (!json) {
        return std::nullopt;
    }
    CheckInterval interval;
    const QJsonValue every = json->value("every");
    const double number = every.toDouble();
    if (every.isDouble() && number >= 1 && number <= std::numeric_limits<int>::max() &&
        std::floor(number) == number) {
        interval.every = int(number);
    } else if (!every.isUndefined()) {
        json->addProblem(json->shown("every") + QStringLiteral(" is not a whole number from 1"));
    }
    json->read("unit", kUnits, interval.unit);
    return interval;
}

bool readTime(const JsonKeys& json, const char* key, QTime& target) {
    const QJsonValue value = json.value(key);
    if (value.isUndefined()) {
        return true;
    }
    const QTime time = QTime::fromString(value.toString(), kTimeFormat);
    if (time.isValid()) {
        target = time;
        return true;
    }
    json.addProblem(QStringLiteral("%1 is %2, not a time from \"00:00\" to \"23:59\"")
                        .arg(json.shown(key), value.isString() ? inQuotes(value.toString().left(40))
                                                               : QStringLiteral("not a text")));
    return false;
}

bool readDays(const JsonKeys& json, unsigned& target) {
    const QJsonValue value = json.value("days");
    if (value.isUndefined()) {
        return true;
    }
    const QString notDays =
        json.shown("days") + QStringLiteral(" is not a list of \"mon\", \"tue\", \"wed\", "
                                            "\"thu\", \"fri\", \"sat\" and \"sun\"");
    if (!value.isArray()) {
        json.addProblem(notDays);
        return false;
    }
    unsigned days = 0;
    for (const QJsonValue& item : value.toArray()) {
        const auto* name =
            std::find_if(std::begin(kDayNames), std::end(kDayNames),
                         [&](const char* day) { return item.toString() == QLatin1String(day); });
        if (name == std::end(kDayNames)) {
            json.addProblem(notDays);
            return false;
        }
        days |= 1u << (name - std::begin(kDayNames));
    }
    target = days;
    return true;
}

std::optional<ActiveHours> readActiveHours(const JsonKeys& keys) {
    const std::optional<JsonKeys> json = keys.object("activeHours");
    if (!json) {
        return std::nullopt;
    }
    ActiveHours hours;
    const bool daysRead = readDays(*json, hours.days);
    const bool fromRead = readTime(*json, "from", hours.from);
    const bool toRead = readTime(*json, "to", hours.to);
    if (daysRead && fromRead && toRead) {
        if (const std::optional<QString> problem = activeHoursProblem(hours)) {
            json->addProblem(keys.shown("activeHours") + QStringLiteral(": ") + *problem);
        }
    }
    return hours;
}

} // namespace

const QStringList& scheduleKeys() {
    static const QStringList keys = {QStringLiteral("interval"), QStringLiteral("activeHours"),
                                     QStringLiteral("paused")};
    return keys;
}

const QStringList& intervalKeys() {
    static const QStringList keys = {QStringLiteral("every"), QStringLiteral("unit")};
    return keys;
}

const QStringList& activeHoursKeys() {
    static const QStringList keys = {QStringLiteral("days"), QStringLiteral("from"),
                                     QStringLiteral("to")};
    return keys;
}

QJsonObject scheduleToJson(const PageSchedule& schedule) {
    QJsonValue interval(QJsonValue::Null);
    if (schedule.interval) {
        interval = QJsonObject{
            {QStringLiteral("every"), schedule.interval->every},
            {QStringLiteral("unit"), jsonNameOf(kUnits, schedule.interval->unit)},
        };
    }
    QJsonValue activeHours(QJsonValue::Null);
    if (schedule.activeHours) {
        QJsonArray days;
        for (unsigned day = 0; day < std::size(kDayNames); ++day) {
            if (schedule.activeHours->days & (1u << day)) {
                days.append(QLatin1String(kDayNames[day]));
            }
        }
        activeHours = QJsonObject{
            {QStringLiteral("days"), days},
            {QStringLiteral("from"), schedule.activeHours->from.toString(kTimeFormat)},
            {QStringLiteral("to"), schedule.activeHours->to.toString(kTimeFormat)},
        };
    }
    return {
        {QStringLiteral("interval"), interval},
        {QStringLiteral("activeHours"), activeHours},
        {QStringLiteral("paused"), schedule.paused},
    };
}

PageSchedule scheduleFromJson(const QJsonObject& json, QStringList& problems) {
    const JsonKeys keys(json, problems);
    PageSchedule schedule;
    schedule.interval = readInterval(keys);
    schedule.activeHours = readActiveHours(keys);
    keys.read("paused", schedule.paused);
    return schedule;
}

} // namespace orvedale
