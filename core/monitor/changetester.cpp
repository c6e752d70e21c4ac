#include "core/monitor/changetester.h"

#include "common/publisher.h"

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

ChangeTester::ChangeTester(MessageBoxes& messages) : m_messages(messages) {}

QString ChangeTester::normalise(const QString& text, const SiteOptions& options) {
    return normalisePageText(text, options.removeSpace, options.removeCarriageReturns);
}

TestOutcome ChangeTester::test(const QString& text, int entry, const SiteOptions& options) {
    if (options.notifySpecificText) {
        if (options.scanText.isEmpty()) {
            m_messages.showMessage(QStringLiteral("You should enter some text to scan for"),
                                   QString::fromLatin1(publisher::kApplicationTitle));
            return TestOutcome::EndTick;
        }
        const bool found = text.contains(options.scanText, Qt::CaseSensitive);
        std::optional<QString> previous;
        if (const auto earlier = m_previous.constFind(entry); earlier != m_previous.constEnd()) {
            previous = *earlier;
        }
        m_previous.insert(entry, text);
        if (found != options.notifyIfFound) {
            return TestOutcome::NoHit;
        }
        m_lastHit = HitTexts{std::move(previous), text};
        return TestOutcome::Hit;
    }
    const auto slot = m_baselines.find(entry);
    if (slot == m_baselines.end()) {
        m_baselines.insert(entry, text);
        return TestOutcome::NoHit;
    }
    if (*slot == text) {
        return TestOutcome::NoHit;
    }
    // The change is told once: the next test compares with the text that hit.
    m_lastHit = HitTexts{std::exchange(*slot, text), text};
    return TestOutcome::Hit;
}

void ChangeTester::forget(int entry) {
    m_baselines.remove(entry);
    m_previous.remove(entry);
}

const QString* ChangeTester::baseline(int entry) const {
    const auto slot = m_baselines.constFind(entry);
    return slot == m_baselines.constEnd() ? nullptr : &*slot;
}

} // namespace orvedale
