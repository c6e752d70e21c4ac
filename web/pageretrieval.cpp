#include "web/pageretrieval.h"

#include "common/publisher.h"
#include "core/monitor/simplescanfetcher.h"
#include "web/browserfetcher.h"

namespace orvedale {

PageRetrieval::PageRetrieval(BrowserFetcher& browser, SimpleScanFetcher& simpleScan,
                             MessageBoxes& messages)
    : m_browser(browser), m_simpleScan(simpleScan), m_messages(messages) {}

namespace {

// Chromium opens no longer address (it would load nothing, and say nothing, after half a
// minute); no server takes one either.
constexpr qsizetype kMostAddressChars = 2 * 1024 * 1024;

} // namespace

FetchResult PageRetrieval::fetch(const SiteOptions& site) {
    if (site.url.size() > kMostAddressChars) {
        throw RuntimeError(QStringLiteral("%1… could not be read: the address is %2 characters "
                                          "long; a browser opens addresses of at most %3")
                               .arg(site.url.left(100))
                               .arg(site.url.size())
                               .arg(kMostAddressChars));
    }
    if (!site.simpleScan) {
        SelectedText page = m_browser.fetch(site.url, site.selector, site.rules.removeElements);
        if (page.problem.isEmpty()) {
            return {std::move(page.text), false};
        }
        // An empty text is never tested, so a selector that selects nothing must not pass in
        // silence: the pass ends here, as for frames.
        m_messages.showMessage(page.problem, QString::fromLatin1(publisher::kApplicationTitle));
        return {{}, true};
    }
    QString text = m_simpleScan.fetch(site.url);
    if (text.contains(
            QLatin1String("Viewing this page requires a browser capable of displaying frames"),
            Qt::CaseInsensitive)) {
        m_messages.showMessage(
            QStringLiteral("Sorry, The simple scan option does not work pages that have frames"),
            QString::fromLatin1(publisher::kApplicationTitle));
        return {{}, true};
    }
    return {std::move(text), false};
}

} // namespace orvedale
