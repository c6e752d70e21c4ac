#pragma once

#include "core/monitor/browserreader.h"
#include "core/monitor/pagefetcher.h"

namespace orvedale {

class SimpleScanFetcher;

// The fetch step: browser mode, or the raw page in Simple Scan mode (which cannot read frames).
class PageRetrieval final : public PageFetcher {
public:
    PageRetrieval(BrowserReader& browser, SimpleScanFetcher& simpleScan);
    FetchResult fetch(const SiteOptions& site, const PageValidators& validators) override;

private:
    BrowserReader& m_browser;
    SimpleScanFetcher& m_simpleScan;
};

} // namespace orvedale
