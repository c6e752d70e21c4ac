#pragma once

#include "core/rules/pagerules.h"
#include "core/schedule/pageschedule.h"

#include <QString>

#include <optional>

namespace orvedale {

// The options of one watched site, as the editor controls hold them.
struct SiteOptions {
    QString url;
    bool simpleScan = false;
    bool removeSpace = false;
    bool removeCarriageReturns = false;
    bool notifyAnyChange = true;
    bool notifySpecificText = false;
    QString scanText;
    bool notifyIfFound = true;
    bool notifyIfNotFound = false;
    QString selector; // CSS: in browser mode only the matching elements' text is watched
    PageRules rules;
    PageSchedule schedule;
    // Simple Scan asks the server whether the page changed since the latest full read.
    bool conditional = true;

    bool operator==(const SiteOptions& o) const {
        return url == o.url && simpleScan == o.simpleScan && removeSpace == o.removeSpace &&
               removeCarriageReturns == o.removeCarriageReturns &&
               notifyAnyChange == o.notifyAnyChange && notifySpecificText == o.notifySpecificText &&
               scanText == o.scanText && notifyIfFound == o.notifyIfFound &&
               notifyIfNotFound == o.notifyIfNotFound && selector == o.selector &&
               rules == o.rules && schedule == o.schedule && conditional == o.conditional;
    }
    bool operator!=(const SiteOptions& o) const { return !(*this == o); }
};

// Far above any real selector; a longer one is refused before it reaches a text box or the
// browser engine.
constexpr int kMostSelectorChars = 4096;

// Why a selector cannot be kept, or nothing when it can.
std::optional<QString> selectorTooLong(const QString& selector);

// The site file keeps one entry per line and its fields apart by TABs: a text field holding a
// TAB or a line break cannot be kept.
bool breaksSiteEntry(const QString& text);

// URL, 100 blanks, then the eight option fields, all joined by TAB; a tenth field, the
// selector, only when there is one or an eleventh follows; an eleventh, one compact JSON object
// with the keys of the rules and of the schedule, each group only when it is not the default,
// and "conditional" only when it is false.
// An entry without any of these is as it always was.
QString encodeSiteEntry(const SiteOptions& options);

// An entry read field by field, the way the editor loads it: the fields before a
// bad one are set, the bad one and those after it are not, and `error` says why.
struct LoadedSiteEntry {
    std::optional<QString> url; // blanks around it removed
    std::optional<bool> simpleScan;
    std::optional<bool> removeSpace;
    std::optional<bool> removeCarriageReturns;
    std::optional<bool> notifyAnyChange;
    std::optional<bool> notifySpecificText;
    std::optional<QString> scanText;
    std::optional<bool> notifyIfFound;
    std::optional<bool> notifyIfNotFound; // also absent when its field is empty
    std::optional<QString> selector;      // empty when the entry has none
    std::optional<PageRules> rules;       // the default when the entry has none
    std::optional<PageSchedule> schedule; // the same
    std::optional<bool> conditional;      // the same
    QString error;
};

LoadedSiteEntry decodeSiteEntry(const QString& text);

} // namespace orvedale
