#include "core/rules/rulesjson.h"

#include "core/jsonnames.h"
#include "core/rules/userexpression.h"

#include <QJsonArray>
#include <QJsonValue>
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

void readTexts(const QJsonObject& json, const char* key, QStringList& target,
               QStringList& problems) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined()) {
        return;
    }
    QStringList texts;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& item : array) {
        if (!item.isString()) {
            break;
        }
        texts << item.toString();
    }
    if (!value.isArray() || texts.size() != array.size()) {
        problems << QStringLiteral("%1 is not a list of texts").arg(inQuotes(QLatin1String(key)));
        return;
    }
    target = texts;
}

QString expressionProblem(const QString& where, const QString& text,
                          const QRegularExpression& expression) {
    return QStringLiteral("%1 %2 is not a valid expression: %3 at character %4")
        .arg(where, inQuotes(text.left(80)), expression.errorString())
        .arg(expression.patternErrorOffset() + 1);
}

std::optional<NumberRule> readNumber(const QJsonValue& value, QStringList& problems) {
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        problems << QStringLiteral("\"number\" is neither null nor an object");
        return std::nullopt;
    }
    const QJsonObject json = value.toObject();
    NumberRule rule;
    readJsonName(json, "from", QStringLiteral("number.from"), kFrom, rule.from, problems);
    const QJsonValue pattern = json.value(QLatin1String("pattern"));
    if (pattern.isString()) {
        const QRegularExpression expression = userExpression(pattern.toString());
        if (expression.isValid()) {
            rule.pattern = pattern.toString();
        } else {
            problems << expressionProblem(QStringLiteral("\"number.pattern\""), pattern.toString(),
                                          expression);
        }
    } else if (!pattern.isUndefined()) {
        problems << QStringLiteral("\"number.pattern\" is not a text");
    }
    readJsonName(json, "decimal", QStringLiteral("number.decimal"), kDecimal, rule.decimal,
                 problems);
    readJsonName(json, "when", QStringLiteral("number.when"), kWhen, rule.when, problems);
    const QJsonValue number = json.value(QLatin1String("value"));
    if (number.isDouble()) {
        rule.value = number.toDouble();
    } else if (!number.isUndefined()) {
        problems << QStringLiteral("\"number.value\" is not a number");
    }
    const QJsonValue upper = json.value(QLatin1String("value2"));
    if (upper.isDouble()) {
        rule.value2 = upper.toDouble();
    } else if (!upper.isUndefined() && !upper.isNull()) {
        problems << QStringLiteral("\"number.value2\" is neither null nor a number");
    } else if (rule.when == NumberWhen::Outside) {
        problems << QStringLiteral("\"number.value2\" is needed as the upper end of \"outside\"");
    }
    readJsonName(json, "against", QStringLiteral("number.against"), kAgainst, rule.against,
                 problems);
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
    PageRules rules;
    readTexts(json, "removeElements", rules.removeElements, problems);
    QStringList ignoreLines;
    readTexts(json, "ignoreLines", ignoreLines, problems);
    for (qsizetype i = 0; i < ignoreLines.size(); ++i) {
        const std::optional<QRegularExpression> expression = lineExpression(ignoreLines[i]);
        if (expression && !expression->isValid()) {
            problems << expressionProblem(QStringLiteral("\"ignoreLines\" line %1").arg(i + 1),
                                          ignoreLines[i], *expression);
            ignoreLines.clear();
        }
    }
    rules.ignoreLines = ignoreLines;
    readJsonName(json, "alertOn", QStringLiteral("alertOn"), kAlertOn, rules.alertOn, problems);
    rules.number = readNumber(json.value(QLatin1String("number")), problems);
    return rules;
}

} // namespace orvedale
