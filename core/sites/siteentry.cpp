/*
 * Turns the options of a watched page into one tab-separated text and back. encodeSiteEntry writes
 * nine fields, then a selector and a JSON object of further options only where they are needed.
 * decodeSiteEntry reads the fields in order and stops at the first one it cannot use, so its
 * caller must look at error before using the result; what was read up to there stays set.
 */
#include "core/sites/siteentry.h"

#include "core/jsonkeys.h"
#include "core/rules/rulesjson.h"
#include "core/schedule/schedulejson.h"
#include "core/valueforms.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

namespace orvedale {
namespace {

// The fields that must be there, at indexes 0 to 8. The selector follows at index 9 and the
// options at index 10, which the messages call field 11.
constexpr int kFieldCount = 9;
const QChar kTab = QLatin1Char('\t');

const char* const kFieldNames[kFieldCount] = {
    "URL",
    "Simple Scan",
    "Remove Space",
    "Remove Carriage Returns",
    "Notify of any change",
    "Notify of specific text",
    "Enter Text to scan for",
    "Notify if Text is Found",
    "Notify if Text is NOT Found",
};

QString missingField(int index) {
    return QStringLiteral("Subscript out of range: the site entry ends before its field %1 (%2)")
        .arg(index)
        .arg(QLatin1String(kFieldNames[index]));
}

// index counts from 0, as in missingField. Only the first 40 characters of the value are quoted,
// so a long text does not swamp the message.
QString badField(int index, const QString& value, const char* expected) {
    return QStringLiteral("Type mismatch: field %1 (%2) of the site entry holds \"%3\", not %4")
        .arg(index)
        .arg(QLatin1String(kFieldNames[index]), value.left(40), QLatin1String(expected));
}

const QString kCannotLoad = QStringLiteral("The site entry cannot be loaded: ");

// The options field is written only when some of them are not the default; both groups are
// read from it, a missing key taking its default.
void readOptionsField(const QStringList& fields, LoadedSiteEntry& entry) {
    if (fields.size() <= kFieldCount + 1) {
        entry.rules = PageRules();
        entry.schedule = PageSchedule();
        entry.conditional = true;
        return;
    }
    const QString& field = fields[kFieldCount + 1];
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(field.toUtf8(), &parseError);
    if (!json.isObject()) {
        entry.error = kCannotLoad +
                      QStringLiteral("its options (field 11) are not a JSON object: ") +
                      (parseError.error == QJsonParseError::NoError
                           ? QStringLiteral("\"%1\"").arg(field.left(40))
                           : parseError.errorString());
        return;
    }
    // All three readers add to this one list, so their problems are reported together, and the
    // entry's options are set only when there are none.
    QStringList problems;
    const PageRules rules = rulesFromJson(json.object(), problems);
    const PageSchedule schedule = scheduleFromJson(json.object(), problems);
    bool conditional = true;
    JsonKeys(json.object(), problems).read("conditional", conditional);
    if (!problems.isEmpty()) {
        entry.error = kCannotLoad + QStringLiteral("in its options (field 11), ") +
                      problems.join(QStringLiteral("; "));
        return;
    }
    entry.rules = rules;
    entry.schedule = schedule;
    entry.conditional = conditional;
}

} // namespace

// A tab would split a text in two: in scanText, field 6, what follows the tab would be read as
// field 7. encodeSiteEntry escapes none of its texts, so they must be tested before they get
// there.
bool breaksSiteEntry(const QString& text) {
    return text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QLatin1Char('\r'));
}

std::optional<QString> selectorTooLong(const QString& selector) {
    if (selector.size() <= kMostSelectorChars) {
        return std::nullopt;
    }
    return QStringLiteral("The selector is %1 characters long; a selector may have at most %2.")
        .arg(selector.size())
        .arg(kMostSelectorChars);
}

QString encodeSiteEntry(const SiteOptions& o) {
    QString text;
    text.reserve(o.url.size() + o.scanText.size() + o.selector.size() + 141);
    text += o.url;
    // decodeSiteEntry trims these blanks off the address again.
    text += QString(100, QLatin1Char(' '));
    for (const QString& field :
         {checkText(o.simpleScan), checkText(o.removeSpace), checkText(o.removeCarriageReturns),
          optionText(o.notifyAnyChange), optionText(o.notifySpecificText), o.scanText,
          optionText(o.notifyIfFound), optionText(o.notifyIfNotFound)}) {
        text += kTab;
        text += field;
    }
    // Rules, schedule and conditional share one flat object, so their key names must differ: a
    // later insert replaces an equal key.
    QJsonObject options;
    if (!o.rules.isDefault()) {
        options = rulesToJson(o.rules);
    }
    if (!o.schedule.isDefault()) {
        const QJsonObject schedule = scheduleToJson(o.schedule);
        for (auto key = schedule.begin(); key != schedule.end(); ++key) {
            options.insert(key.key(), key.value());
        }
    }
    if (!o.conditional) {
        options.insert(QStringLiteral("conditional"), false);
    }
    // An empty selector is still written when options follow, to hold index 9. With only
    // conditional turned off, the text ends in two tabs and {"conditional":false}.
    if (!o.selector.isEmpty() || !options.isEmpty()) {
        text += kTab;
        text += o.selector;
    }
    // Compact JSON has no line breaks and escapes tabs inside strings, so it stays one field.
    // QJsonObject keeps its keys sorted, so the text does not depend on the order of the inserts
    // above, which matters because planImport compares such texts.
    if (!options.isEmpty()) {
        text += kTab;
        text += QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact));
    }
    return text;
}

LoadedSiteEntry decodeSiteEntry(const QString& text) {
    // split returns at least one field even for an empty text, so fields[0] below exists.
    const QStringList fields = text.split(kTab);
    LoadedSiteEntry entry;

    // Each step either sets its field or records why the load stops there.
    auto check = [&](int index, std::optional<bool>& target) {
        if (index >= fields.size()) {
            entry.error = missingField(index);
            return false;
        }
        target = parseCheck(fields[index]);
        if (!target) {
            entry.error = badField(index, fields[index], "0 or 1");
        }
        return target.has_value();
    };
    auto truth = [&](int index, std::optional<bool>& target) {
        if (index >= fields.size()) {
            entry.error = missingField(index);
            return false;
        }
        target = parseOption(fields[index]);
        if (!target) {
            entry.error = badField(index, fields[index], "True or False");
        }
        return target.has_value();
    };

    entry.url = trimBlanks(fields[0]);
    // The tests run in field order and stop at the first failure, so error names the first bad
    // field.
    if (!check(1, entry.simpleScan) || !check(2, entry.removeSpace) ||
        !check(3, entry.removeCarriageReturns) || !truth(4, entry.notifyAnyChange) ||
        !truth(5, entry.notifySpecificText)) {
        return entry;
    }
    if (fields.size() <= 6) {
        entry.error = missingField(6);
        return entry;
    }
    entry.scanText = fields[6];
    if (!truth(7, entry.notifyIfFound)) {
        return entry;
    }
    if (fields.size() <= 8) {
        entry.error = missingField(8);
        return entry;
    }
    // Field 8 may be empty, which leaves notifyIfNotFound unset without an error, but it may not
    // be missing.
    if (!fields[8].isEmpty() && !truth(8, entry.notifyIfNotFound)) {
        return entry;
    }
    // Written only when set: an entry without it watches the whole page.
    const QString selector = fields.size() > kFieldCount ? fields[kFieldCount] : QString();
    if (const std::optional<QString> tooLong = selectorTooLong(selector)) {
        entry.error = kCannotLoad + *tooLong;
        return entry;
    }
    entry.selector = selector;
    readOptionsField(fields, entry);
    return entry;
}

} // namespace orvedale
