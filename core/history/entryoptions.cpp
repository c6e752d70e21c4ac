#include "core/history/entryoptions.h"

#include "core/rules/rulesjson.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvedale {
namespace {

// Every option, each named once: what is written is what is read back.
struct Flag {
    const char* key;
    bool SiteOptions::*member;
};
const Flag kFlags[] = {
    {"simpleScan", &SiteOptions::simpleScan},
    {"removeSpace", &SiteOptions::removeSpace},
    {"removeCarriageReturns", &SiteOptions::removeCarriageReturns},
    {"notifyAnyChange", &SiteOptions::notifyAnyChange},
    {"notifySpecificText", &SiteOptions::notifySpecificText},
    {"notifyIfFound", &SiteOptions::notifyIfFound},
    {"notifyIfNotFound", &SiteOptions::notifyIfNotFound},
};

struct Text {
    const char* key;
    QString SiteOptions::*member;
};
const Text kTexts[] = {
    {"scanText", &SiteOptions::scanText},
    {"selector", &SiteOptions::selector},
};

const char* const kRules = "rules";

} // namespace

// QJsonObject keeps its keys sorted, so the text does not depend on the order above.
QString entryOptionsText(const SiteOptions& options) {
    QJsonObject object;
    for (const Flag& flag : kFlags) {
        object.insert(QLatin1String(flag.key), options.*flag.member);
    }
    for (const Text& text : kTexts) {
        object.insert(QLatin1String(text.key), options.*text.member);
    }
    // Only when set, so that an entry without rules keeps the one row it has.
    if (!options.rules.isDefault()) {
        object.insert(QLatin1String(kRules), rulesToJson(options.rules));
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

SiteOptions entryOptions(const QString& url, const QString& text) {
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    SiteOptions options;
    options.url = url;
    for (const Flag& flag : kFlags) {
        options.*flag.member = object.value(QLatin1String(flag.key)).toBool(options.*flag.member);
    }
    for (const Text& text : kTexts) {
        options.*text.member = object.value(QLatin1String(text.key)).toString(options.*text.member);
    }
    QStringList problems; // a rule this version cannot read: the record still shows
    options.rules = rulesFromJson(object.value(QLatin1String(kRules)).toObject(), problems);
    return options;
}

} // namespace orvedale
