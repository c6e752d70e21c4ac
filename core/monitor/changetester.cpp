#include "core/monitor/changetester.h"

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

TestStep ChangeTester::test(const QString& text, int, const WatchedPage& page, bool keepWatching) {
    const SiteOptions& options = page.options();
    TestStep step{TestOutcome::NoHit, page.memory, std::nullopt, {}};
    if (options.notifySpecificText) {
        if (options.scanText.isEmpty()) {
            step.outcome = TestOutcome::EndTick;
            step.message = QStringLiteral("You should enter some text to scan for");
            return step;
        }
        const auto holds = [&options](const QString& read) {
            return read.contains(options.scanText, Qt::CaseSensitive) == options.notifyIfFound;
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
    std::optional<QString>& baseline = step.memory.baseline;
    if (!baseline) {
        baseline = text;
    } else if (*baseline != text) {
        // The change is told once: the next test compares with the text that hit.
        step.outcome = TestOutcome::Hit;
        step.hit = HitTexts{std::exchange(baseline, text), text};
    }
    return step;
}

} // namespace orvedale
