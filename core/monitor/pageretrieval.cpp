#include "core/monitor/pageretrieval.h"

#include "core/monitor/simplescanfetcher.h"

namespace orvedale {

PageRetrieval::PageRetrieval(BrowserReader& browser, SimpleScanFetcher& simpleScan)
    : m_browser(browser), m_simpleScan(simpleScan) {}

namespace {

// Chromium opens no longer address (it would load nothing, and say nothing, after half a
// minute); no server takes one either.
constexpr qsizetype kMostAddressChars = 2 * 1024 * 1024;

// A page no read of this kind can judge: the pass ends with the reason, or, keeping watching,
// the page counts as unread.
FetchResult endOfPass(const QString& reason) {
    FetchResult ended;
    ended.endTick = true;
    ended.message = reason;
    return ended;
}

} // namespace

FetchResult PageRetrieval::fetch(const SiteOptions& site, const PageValidators& validators) {
    if (site.url.size() > kMostAddressChars) {
        throw RuntimeError(QStringLiteral("%1… could not be read: the address is %2 characters "
                                          "long; a browser opens addresses of at most %3")
                               .arg(site.url.left(100))
                               .arg(site.url.size())
                               .arg(kMostAddressChars));
    }
    if (!site.simpleScan) {
        SelectedText page = m_browser.read(site.url, site.selector, site.rules.removeElements);
        if (page.problem.isEmpty()) {
            FetchResult read;
            read.text = std::move(page.text);
            return read;
        }
        // An empty text is never tested, so a selector that selects nothing must not pass in
        // silence, as frames must not.
        return endOfPass(page.problem);
    }
    RawRead raw = m_simpleScan.read(site.url, validators);
    FetchResult read;
    read.notModified = raw.notModified;
    read.validators = std::move(raw.validators);
    if (read.notModified) {
        return read;
    }
    if (raw.text.contains(
            QLatin1String("Viewing this page requires a browser capable of displaying frames"),
            Qt::CaseInsensitive)) {
        return endOfPass(
            QStringLiteral("Sorry, The simple scan option does not work pages that have frames"));
    }
    read.text = std::move(raw.text);
    return read;
}

} // namespace orvedale
