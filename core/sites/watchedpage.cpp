#include "core/sites/watchedpage.h"

#include "core/datetimetext.h"
#include "core/schedule/activehours.h"
#include "core/schedule/due.h"

#include <utility>

namespace orvedale {

WatchedPage::WatchedPage(SiteItem item)
    : m_item(std::move(item)), m_entry(decodeSiteEntry(m_item.text)),
      m_options(optionsOf(m_entry)) {}

void WatchedPage::setOptions(const SiteOptions& options) {
    m_item.text = encodeSiteEntry(options);
    m_entry = decodeSiteEntry(m_item.text);
    m_options = optionsOf(m_entry);
    latestFullRead.reset();
}

bool shapeTextAlike(const SiteOptions& a, const SiteOptions& b) {
    return a.url == b.url && a.simpleScan == b.simpleScan && a.removeSpace == b.removeSpace &&
           a.removeCarriageReturns == b.removeCarriageReturns && a.selector == b.selector &&
           a.rules.removeElements == b.rules.removeElements &&
           a.rules.ignoreLines == b.rules.ignoreLines && a.rules.number == b.rules.number;
}

SiteOptions optionsOf(const LoadedSiteEntry& entry) {
    SiteOptions options;
    options.url = entry.url.value_or(QString());
    options.simpleScan = entry.simpleScan.value_or(false);
    options.removeSpace = entry.removeSpace.value_or(false);
    options.removeCarriageReturns = entry.removeCarriageReturns.value_or(false);
    options.notifySpecificText = entry.notifySpecificText.value_or(false);
    options.notifyAnyChange = entry.notifyAnyChange.value_or(false) && !options.notifySpecificText;
    options.scanText = entry.scanText.value_or(QString());
    options.notifyIfNotFound = entry.notifyIfNotFound.value_or(false);
    options.notifyIfFound = entry.notifyIfFound.value_or(false) && !options.notifyIfNotFound;
    options.selector = entry.selector.value_or(QString());
    options.rules = entry.rules.value_or(PageRules());
    options.schedule = entry.schedule.value_or(PageSchedule());
    options.conditional = entry.conditional.value_or(true);
    return options;
}

bool noteFailedRead(WatchedPage& page, const QString& reason, const QDateTime& at) {
    if (!page.unreadable) {
        page.unreadable = Unreadable{at, {}, 0, false};
    }
    Unreadable& spell = *page.unreadable;
    spell.reason = reason;
    ++spell.failedPasses;
    if (spell.told || spell.failedPasses < Unreadable::kPassesBeforeTelling) {
        return false;
    }
    spell.told = true;
    return true;
}

bool noteGoodRead(WatchedPage& page) {
    const bool told = page.unreadable && page.unreadable->told;
    page.unreadable.reset();
    return told;
}

QString pageRemark(const WatchedPage& page, const QDateTime& now) {
    if (page.unreadable) {
        return QStringLiteral("Could not be read since %1: %2")
            .arg(dateTimeText(page.unreadable->since), page.unreadable->reason);
    }
    const PageSchedule& schedule = page.options().schedule;
    if (schedule.paused) {
        return QStringLiteral("Paused");
    }
    if (schedule.activeHours && !isWithinActiveHours(*schedule.activeHours, now)) {
        const std::optional<QDateTime> opens = nextOpening(*schedule.activeHours, now);
        return opens ? QStringLiteral("Outside active hours (from %1)").arg(dateTimeText(*opens))
                     : QStringLiteral("Outside active hours");
    }
    if (schedule.interval && page.lastReadStart) {
        if (const std::optional<QDateTime> next = nextCheck(page.lastReadStart, schedule, now)) {
            return QStringLiteral("Next check at %1").arg(dateTimeText(*next));
        }
    }
    if (page.lastHit) {
        return QStringLiteral("Last change seen at %1").arg(dateTimeText(*page.lastHit));
    }
    return {};
}

} // namespace orvedale
