#include "core/schedule/schedulejson.h"

#include "core/jsonnames.h"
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

std::optional<CheckInterval> readInterval(const QJsonValue& value, QStringList& problems) {
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        problems << QStringLiteral("\"interval\" is neither null nor an object");
        return std::nullopt;
    }
    const QJsonObject json = value.toObject();
    CheckInterval interval;
    const QJsonValue every = json.value(QLatin1String("every"));
    const double number = every.toDouble();
    if (every.isDouble() && number >= 1 && number <= std::numeric_limits<int>::max() &&
        std::floor(number) == number) {
        interval.every = int(number);
    } else if (!every.isUndefined()) {
        problems << QStringLiteral("\"interval.every\" is not a whole number from 1");
    }
    readJsonName(json, "unit", QStringLiteral("interval.unit"), kUnits, interval.unit, problems);
    return interval;
}

void readTime(const QJsonObject& json, const char* key, QTime& target, QStringList& problems) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined()) {
        return;
    }
    const QTime time = QTime::fromString(value.toString(), kTimeFormat);
    if (time.isValid()) {
        target = time;
        return;
    }
    problems << QStringLiteral("\"activeHours.%1\" is %2, not a time from \"00:00\" to \"23:59\"")
                    .arg(QLatin1String(key), value.isString() ? inQuotes(value.toString().left(40))
                                                              : QStringLiteral("not a text"));
}

void readDays(const QJsonObject& json, unsigned& target, QStringList& problems) {
    const QJsonValue value = json.value(QLatin1String("days"));
    if (value.isUndefined()) {
        return;
    }
    const QString notDays = QStringLiteral("\"activeHours.days\" is not a list of \"mon\", "
                                           "\"tue\", \"wed\", \"thu\", \"fri\", \"sat\" "
                                           "and \"sun\"");
    if (!value.isArray()) {
        problems << notDays;
        return;
    }
    unsigned days = 0;
    for (const QJsonValue& item : value.toArray()) {
        const auto* name =
            std::find_if(std::begin(kDayNames), std::end(kDayNames),
                         [&](const char* day) { return item.toString() == QLatin1String(day); });
        if (name == std::end(kDayNames)) {
            problems << notDays;
            return;
        }
        days |= 1u << (name - std::begin(kDayNames));
    }
    target = days;
}

std::optional<ActiveHours> readActiveHours(const QJsonValue& value, QStringList& problems) {
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        problems << QStringLiteral("\"activeHours\" is neither null nor an object");
        return std::nullopt;
    }
    const QJsonObject json = value.toObject();
    ActiveHours hours;
    const qsizetype before = problems.size();
    readDays(json, hours.days, problems);
    readTime(json, "from", hours.from, problems);
    readTime(json, "to", hours.to, problems);
    if (problems.size() == before) {
        if (const std::optional<QString> problem = activeHoursProblem(hours)) {
            problems << QStringLiteral("\"activeHours\": ") + *problem;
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
    PageSchedule schedule;
    schedule.interval = readInterval(json.value(QLatin1String("interval")), problems);
    schedule.activeHours = readActiveHours(json.value(QLatin1String("activeHours")), problems);
    const QJsonValue paused = json.value(QLatin1String("paused"));
    if (paused.isBool()) {
        schedule.paused = paused.toBool();
    } else if (!paused.isUndefined()) {
        problems << QStringLiteral("\"paused\" is neither true nor false");
    }
    return schedule;
}

} // namespace orvedale
