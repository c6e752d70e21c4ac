#pragma once

#include "core/rules/numbercondition.h"
#include "core/sites/pagevalidators.h"
#include "core/sites/siteentry.h"
#include "core/sites/sitefile.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvedale {

// What the change test compares a page's next text with.
struct ChangeMemory {
    // Any change: the text of the latest read.
    std::optional<QString> baseline;
    // Specific text: the text of the latest test, which a hit names as the one before.
    std::optional<QString> previous;
    // The page's number rule: the number at the latest read and at the latest alert.
    NumberMemory number;

    bool isEmpty() const { return !baseline && !previous && number == NumberMemory(); }
    bool operator==(const ChangeMemory& other) const {
        return baseline == other.baseline && previous == other.previous && number == other.number;
    }
};

// A page that could not be read at its latest passes, while monitoring keeps watching.
struct Unreadable {
    // The user hears of a page after this many failed passes in a row, not at every blip.
    static constexpr int kPassesBeforeTelling = 3;

    QDateTime since; // the first failure
    QString reason;  // the latest
    int failedPasses = 0;
    bool told = false;
};

// What the page's latest full raw read said of its version, and when it was made.
struct LatestFullRead {
    PageValidators validators;
    QDateTime at;
};

// One entry of the site list and everything Orvedale knows of its page.
class WatchedPage {
public:
    explicit WatchedPage(SiteItem item);

    // The entry as listed, which the site file keeps.
    const SiteItem& item() const { return m_item; }
    bool isTicked() const { return m_item.ticked; }
    void setTicked(bool ticked) { m_item.ticked = ticked; }
    // New options for the same page; what is known of it stays, but for the server's word on
    // its version, which is asked for again.
    void setOptions(const SiteOptions& options);

    // The entry's fields as the editor shows them.
    const LoadedSiteEntry& entry() const { return m_entry; }
    // The options the page is read and tested with; whole only when `loadError()` is empty.
    const SiteOptions& options() const { return m_options; }
    const QString& loadError() const { return m_entry.error; }

    ChangeMemory memory;
    std::optional<Unreadable> unreadable;
    std::optional<QDateTime> lastHit;
    // When its latest read began: its interval counts from there.
    std::optional<QDateTime> lastReadStart;
    // Kept only while reads of it may ask whether it changed.
    std::optional<LatestFullRead> latestFullRead;

private:
    SiteItem m_item;
    LoadedSiteEntry m_entry;
    SiteOptions m_options;
};

// The options an entry's fields come to once they are set as the editor sets them: a later
// option of a group takes the selection from an earlier one.
SiteOptions optionsOf(const LoadedSiteEntry& entry);

// Whether the two read a page into the same text; if not, what one remembered is no baseline
// for the other.
bool shapeTextAlike(const SiteOptions& a, const SiteOptions& b);

// A failed read of the page; true when the user is to be told now.
bool noteFailedRead(WatchedPage& page, const QString& reason, const QDateTime& at);
// A good read; true when the user had been told that the page could not be read.
bool noteGoodRead(WatchedPage& page);

// The page's tool tip and accessible description at `now`: why it cannot be read, else that it
// is paused, outside its hours or when it is next read (on its own interval), else when it
// last hit.
QString pageRemark(const WatchedPage& page, const QDateTime& now);

} // namespace orvedale
