#include "core/sites/siteentry.h"

#include "core/valueforms.h"

#include <QStringList>

namespace orvedale {
namespace {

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

QString badField(int index, const QString& value, const char* expected) {
    return QStringLiteral("Type mismatch: field %1 (%2) of the site entry holds \"%3\", not %4")
        .arg(index)
        .arg(QLatin1String(kFieldNames[index]), value.left(40), QLatin1String(expected));
}

} // namespace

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
    text += QString(100, QLatin1Char(' '));
    for (const QString& field :
         {checkText(o.simpleScan), checkText(o.removeSpace), checkText(o.removeCarriageReturns),
          optionText(o.notifyAnyChange), optionText(o.notifySpecificText), o.scanText,
          optionText(o.notifyIfFound), optionText(o.notifyIfNotFound)}) {
        text += kTab;
        text += field;
    }
    if (!o.selector.isEmpty()) {
        text += kTab;
        text += o.selector;
    }
    return text;
}

LoadedSiteEntry decodeSiteEntry(const QString& text) {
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
    if (!fields[8].isEmpty() && !truth(8, entry.notifyIfNotFound)) {
        return entry;
    }
    // Written only when set: an entry without it watches the whole page.
    const QString selector = fields.size() > kFieldCount ? fields[kFieldCount] : QString();
    if (const std::optional<QString> tooLong = selectorTooLong(selector)) {
        entry.error = QStringLiteral("The site entry cannot be loaded: ") + *tooLong;
        return entry;
    }
    entry.selector = selector;
    return entry;
}

} // namespace orvedale
