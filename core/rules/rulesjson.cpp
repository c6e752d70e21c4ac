#include "core/rules/rulesjson.h"

#include "core/jsonkeys.h"
#include "core/rules/userexpression.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace orvedale {
namespace {

const JsonNames<AlertOn> kAlertOn = {{AlertOn::AnyChange, "any"},
                                     {AlertOn::AddedLines, "added"},
                                     {AlertOn::RemovedLines, "removed"}};
const JsonNames<NumberFrom> kFrom = {{NumberFrom::First, "first"},
                                     {NumberFrom::Pattern, "pattern"}};
const JsonNames<DecimalMark> kDecimal = {
    {DecimalMark::Auto, "auto"}, {DecimalMark::Point, "."}, {DecimalMark::Comma, ","}};
const JsonNames<NumberWhen> kWhen = {{NumberWhen::Below, "below"},
                                     {NumberWhen::Above, "above"},
                                     {NumberWhen::Outside, "outside"},
                                     {NumberWhen::ChangedByPercent, "changed-by-percent"},
                                     {NumberWhen::ChangedBy, "changed-by"},
                                     {NumberWhen::Fell, "fell"},
                                     {NumberWhen::Rose, "rose"}};
const JsonNames<NumberAgainst> kAgainst = {{NumberAgainst::LastAlert, "last-alert"},
                                           {NumberAgainst::PreviousCheck, "previous-check"}};

QString expressionProblem(const QString& where, const QString& text,
                          const QRegularExpression& expression) {
    return QStringLiteral("%1 %2 is not a valid expression: %3 at character %4")
        .arg(where, inQuotes(text.left(80)), expression.errorString())
        .arg(expression.patternErrorOffset() + 1);
}

std::optional<NumberRule> readNumber(const JsonKeys& keys) {
    const std::optional<JsonKeys> number = keys.object("number");
    if (!number) {
        return std::nullopt;
    }
    NumberRule rule;
    number->read("from", kFrom, rule.from);
    QString pattern;
    number->read("pattern", pattern);
    const QRegularExpression expression = userExpression(pattern);
    if (expression.isValid()) {
        rule.pattern = pattern;
    } else {
        number->addProblem(expressionProblem(number->shown("pattern"), pattern, expression));
    }
    number->read("decimal", kDecimal, rule.decimal);
    number->read("when", kWhen, rule.when);
    number->read("value", rule.value);
    if (number->read("value2", rule.value2) && !rule.value2 && rule.when == NumberWhen::Outside) {
        number->addProblem(number->shown("value2") +
                           QStringLiteral(" is needed as the upper end of \"outside\""));
    }
    number->read("against", kAgainst, rule.against);
    return rule;
}

} // namespace

const QStringList& ruleKeys() {
    static const QStringList keys = {QStringLiteral("removeElements"),
                                     QStringLiteral("ignoreLines"), QStringLiteral("alertOn"),
                                     QStringLiteral("number")};
    return keys;
}

const QStringList& numberRuleKeys() {
    static const QStringList keys = {QStringLiteral("from"),    QStringLiteral("pattern"),
                                     QStringLiteral("decimal"), QStringLiteral("when"),
                                     QStringLiteral("value"),   QStringLiteral("value2"),
                                     QStringLiteral("against")};
    return keys;
}

QJsonObject rulesToJson(const PageRules& rules) {
    QJsonValue number(QJsonValue::Null);
    if (rules.number) {
        const NumberRule& n = *rules.number;
        number = QJsonObject{
            {QStringLiteral("from"), jsonNameOf(kFrom, n.from)},
            {QStringLiteral("pattern"), n.pattern},
            {QStringLiteral("decimal"), jsonNameOf(kDecimal, n.decimal)},
            {QStringLiteral("when"), jsonNameOf(kWhen, n.when)},
            {QStringLiteral("value"), n.value},
            {QStringLiteral("value2"), n.value2 ? QJsonValue(*n.value2) : QJsonValue()},
            {QStringLiteral("against"), jsonNameOf(kAgainst, n.against)},
        };
    }
    return {
        {QStringLiteral("removeElements"), QJsonArray::fromStringList(rules.removeElements)},
        {QStringLiteral("ignoreLines"), QJsonArray::fromStringList(rules.ignoreLines)},
        {QStringLiteral("alertOn"), jsonNameOf(kAlertOn, rules.alertOn)},
        {QStringLiteral("number"), number},
    };
}

PageRules rulesFromJson(const QJsonObject& json, QStringList& problems) {
    const JsonKeys keys(json, problems);
    PageRules rules;
    keys.read("removeElements", rules.removeElements);
    QStringList ignoreLines;
    keys.read("ignoreLines", ignoreLines);
    for (qsizetype i = 0; i < ignoreLines.size(); ++i) {
        const std::optional<QRegularExpression> expression = lineExpression(ignoreLines[i]);
        if (expression && !expression->isValid()) {
            problems << expressionProblem(QStringLiteral("\"ignoreLines\" line %1").arg(i + 1),
                                          ignoreLines[i], *expression);
            ignoreLines.clear();
        }
    }
    rules.ignoreLines = ignoreLines;
    keys.read("alertOn", kAlertOn, rules.alertOn);
    rules.number = readNumber(keys);
    return rules;
}

} // namespace orvedale
