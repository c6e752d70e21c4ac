#pragma once

#include "core/schedule/pageschedule.h"

#include <QJsonObject>
#include <QStringList>

namespace orvedale {

// The schedule as the site file's options field and the page file both write it: every key,
// `interval` and `activeHours` null when the page has none; times as "HH:mm".
QJsonObject scheduleToJson(const PageSchedule& schedule);

// A missing key takes its default; a wrong value, hours that could not be set in the dialog, or
// an interval below one adds a problem naming the key, and the key keeps its default. Other keys
// are not read.
PageSchedule scheduleFromJson(const QJsonObject& json, QStringList& problems);

// The keys the two above know, at the top, inside `interval` and inside `activeHours`.
const QStringList& scheduleKeys();
const QStringList& intervalKeys();
const QStringList& activeHoursKeys();

} // namespace orvedale
