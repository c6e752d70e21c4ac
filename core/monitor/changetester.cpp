#include "core/monitor/changetester.h"

#include "core/rules/linefilter.h"
#include "core/rules/numberreading.h"

#include <utility>

namespace orvedale {

QString normalisePageText(const QString& text, bool removeSpace, bool removeCarriageReturns) {
    if (!removeSpace && !removeCarriageReturns) {
        return text;
    }
    // One pass into a fresh buffer: QString::removeIf (copy, then compact) measured slower.
    const char16_t space = removeSpace ? u' ' : u'\r';
    const char16_t carriageReturn = removeCarriageReturns ? u'\r' : u' ';
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = in + text.size();
    for (; in != end; ++in) {
        const char16_t c = *in;
        if (c != space && c != carriageReturn) {
            *out++ = c;
        }
    }
    result.truncate(out - reinterpret_cast<const char16_t*>(result.constData()));
    return result;
}

QString ChangeTester::normalise(const QString& text, const SiteOptions& options) {
    return normalisePageText(text, options.removeSpace, options.removeCarriageReturns);
}

ChangeTester::ChangeTester(QLocale locale) : m_locale(std::move(locale)) {}

TestStep ChangeTester::test(const QString& text, int, const WatchedPage& page, bool keepWatching) {
    const SiteOptions& options = page.options();
    const LineFilter ignored(options.rules.ignoreLines);
    const QString compared = ignored.compared(text);
    if (compared.trimmed().isEmpty()) {
        return {TestOutcome::Failed, page.memory, std::nullopt,
                QStringLiteral("every line of the page is ignored")};
    }
    const std::optional<NumberRule>& rule = options.rules.number;
    std::optional<ReadNumber> number;
    if (rule) {
        number = readNumber(compared, *rule, m_locale);
        if (!number) {
            return {TestOutcome::Failed, page.memory, std::nullopt,
                    QStringLiteral("no number found")};
        }
    }
    TestStep step = testText(text, compared, ignored, page, keepWatching);
    if (!number || step.outcome == TestOutcome::EndTick) {
        return step;
    }
    if (step.outcome == TestOutcome::Hit) {
        const NumberVerdict verdict = judgeNumber(*rule, *number, page.memory.number);
        if (!verdict.alert) {
            step.outcome = TestOutcome::Quiet;
            step.message = verdict.reason;
        }
    }
    step.memory.number =
        advanceNumberMemory(step.memory.number, number->value, step.outcome == TestOutcome::Hit);
    return step;
}

TestStep ChangeTester::testText(const QString& text, const QString& compared,
                                const LineFilter& ignored, const WatchedPage& page,
                                bool keepWatching) const {
    const SiteOptions& options = page.options();
    TestStep step{TestOutcome::NoHit, page.memory, std::nullopt, {}};
    if (options.notifySpecificText) {
        if (options.scanText.isEmpty()) {
            step.outcome = TestOutcome::EndTick;
            step.message = QStringLiteral("You should enter some text to scan for");
            return step;
        }
        const auto holds = [&](const QString& read) {
            return ignored.compared(read).contains(options.scanText, Qt::CaseSensitive) ==
                   options.notifyIfFound;
        };
        std::optional<QString> previous = std::exchange(step.memory.previous, text);
        // Monitoring that goes on after a hit would otherwise alert at every pass while the
        // text stays (or stays away).
        const bool heldBefore = keepWatching && previous && holds(*previous);
        if (holds(text) && !heldBefore) {
            step.outcome = TestOutcome::Hit;
            step.hit = HitTexts{std::move(previous), text};
        }
        return step;
    }
    // The compared text advances at every read, alert or not.
    std::optional<QString> before = std::exchange(step.memory.baseline, text);
    if (!before || *before == text) {
        return step;
    }
    step.hit = HitTexts{std::move(before), text};
    const QString comparedBefore = ignored.compared(*step.hit->original);
    if (comparedBefore == compared) {
        step.outcome = TestOutcome::Quiet;
        step.message = QStringLiteral("ignored lines only");
        return step;
    }
    const AlertOn alertOn = options.rules.alertOn;
    if (alertOn != AlertOn::AnyChange) {
        const LineChanges lines = lineChanges(comparedBefore, compared);
        if (alertOn == AlertOn::AddedLines && !lines.added) {
            step.outcome = TestOutcome::Quiet;
            step.message = QStringLiteral("only removed lines");
            return step;
        }
        if (alertOn == AlertOn::RemovedLines && !lines.removed) {
            step.outcome = TestOutcome::Quiet;
            step.message = QStringLiteral("only added lines");
            return step;
        }
    }
    step.outcome = TestOutcome::Hit;
    return step;
}

} // namespace orvedale
