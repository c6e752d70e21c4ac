#include "core/monitor/pageretrieval.h"

#include "common/publisher.h"
#include "core/monitor/simplescanfetcher.h"

namespace orvedale {

PageRetrieval::PageRetrieval(BrowserReader& browser, SimpleScanFetcher& simpleScan,
                             MessageBoxes& messages)
    : m_browser(browser), m_simpleScan(simpleScan), m_messages(messages) {}

namespace {

// Chromium opens no longer address (it would load nothing, and say nothing, after half a
// minute); no server takes one either.
constexpr qsizetype kMostAddressChars = 2 * 1024 * 1024;

// After a message of its own, the pass ends.
FetchResult endOfPass() {
    FetchResult ended;
    ended.endTick = true;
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
        // silence: the pass ends here, as for frames.
        m_messages.showMessage(page.problem, QString::fromLatin1(publisher::kApplicationTitle));
        return endOfPass();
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
        m_messages.showMessage(
            QStringLiteral("Sorry, The simple scan option does not work pages that have frames"),
            QString::fromLatin1(publisher::kApplicationTitle));
        return endOfPass();
    }
    read.text = std::move(raw.text);
    return read;
}

} // namespace orvedale
