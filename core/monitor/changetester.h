#pragma once

#include "core/messageboxes.h"
#include "core/monitor/sitecheck.h"

#include <QHash>

#include <utility>

namespace orvedale {

// Remove Space takes out U+0020 only; Remove Carriage Returns takes out CR only.
QString normalisePageText(const QString& text, bool removeSpace, bool removeCarriageReturns);

// The change test: a scan text found or missing, or any change against the text the entry
// remembers: the first one read, then the one of its latest hit.
class ChangeTester final : public ChangeTest {
public:
    explicit ChangeTester(MessageBoxes& messages);

    QString normalise(const QString& text, const SiteOptions& options) override;
    TestOutcome test(const QString& text, int entry, const SiteOptions& options) override;
    void forget(int entry) override;
    std::optional<HitTexts> takeLastHit() override {
        return std::exchange(m_lastHit, std::nullopt);
    }

    // The text remembered for an entry, or nothing when none is yet.
    const QString* baseline(int entry) const;

private:
    MessageBoxes& m_messages;
    QHash<int, QString> m_baselines; // by entry key
    QHash<int, QString> m_previous;  // the last text a scan-text test saw, by entry key
    std::optional<HitTexts> m_lastHit;
};

} // namespace orvedale
