#pragma once

#include "core/monitor/changetest.h"

#include <QLocale>

namespace orvedale {

class LineFilter;

// Remove Space takes out U+0020 only; Remove Carriage Returns takes out CR only.
QString normalisePageText(const QString& text, bool removeSpace, bool removeCarriageReturns);

// The change test: a scan text found or missing, or any change against the text the page
// remembers: the first one read, then the one of its latest hit. It keeps nothing itself.
class ChangeTester final : public ChangeTest {
public:
    // The locale reads a number whose lone separator could be either mark.
    explicit ChangeTester(QLocale locale = QLocale());

    QString normalise(const QString& text, const SiteOptions& options) override;
    TestStep test(const QString& text, int entry, const WatchedPage& page,
                  bool keepWatching) override;

private:
    // The found / missing / any-change test, ignored lines and Alert on included.
    TestStep testText(const QString& text, const QString& compared, const LineFilter& ignored,
                      const WatchedPage& page, bool keepWatching) const;

    QLocale m_locale;
};

} // namespace orvedale
