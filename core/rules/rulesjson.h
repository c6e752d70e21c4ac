#pragma once

#include "core/rules/pagerules.h"

#include <QJsonObject>
#include <QStringList>

namespace orvedale {

// The rules as the site file's options field and the page file both write them: every key,
// `number` null when there is no number rule.
QJsonObject rulesToJson(const PageRules& rules);

// A missing key takes its default; a wrong value, or an ignore line whose expression does not
// compile, adds a problem naming the key, and the key keeps its default. Other keys are not read.
PageRules rulesFromJson(const QJsonObject& json, QStringList& problems);

// The keys the two above know, at the top and inside `number`.
const QStringList& ruleKeys();
const QStringList& numberRuleKeys();

} // namespace orvedale
