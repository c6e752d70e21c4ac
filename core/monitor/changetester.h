#pragma once

#include "core/monitor/sitecheck.h"

namespace orvedale {

// Remove Space takes out U+0020 only; Remove Carriage Returns takes out CR only.
QString normalisePageText(const QString& text, bool removeSpace, bool removeCarriageReturns);

// The change test: a scan text found or missing, or any change against the text the page
// remembers: the first one read, then the one of its latest hit. It keeps nothing itself.
class ChangeTester final : public ChangeTest {
public:
    QString normalise(const QString& text, const SiteOptions& options) override;
    TestStep test(const QString& text, int entry, const WatchedPage& page,
                  bool keepWatching) override;
};

} // namespace orvedale
