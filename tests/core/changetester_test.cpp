/*
 * Feeds page texts to ChangeTester and checks when a watched page counts as changed, for scans of
 * a given text and for any change at all. The tester is given the page's options and its memory
 * and returns a TestStep with the outcome, the memory to keep and, on a hit, the texts before and
 * after. Page stands in for a monitoring pass: it stores the returned memory before the next read,
 * so the order of reads decides each result. Normalising of page text is checked apart from this.
 */
#include "core/monitor/changetester.h"
#include "core/sites/sitelistmodel.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orvedale;

namespace {

QString entryText(const SiteOptions& options) {
    return encodeSiteEntry(options);
}

// Default options are the any-change test, which is why scanFor has to switch notifyAnyChange off.
SiteOptions anyChange() {
    return {};
}

// Exactly one of the found and not-found choices is set, so a read holds or fails on one
// condition.
SiteOptions scanFor(const char* text, bool notifyIfFound) {
    SiteOptions options;
    options.notifyAnyChange = false;
    options.notifySpecificText = true;
    options.scanText = QString::fromUtf8(text);
    options.notifyIfFound = notifyIfFound;
    options.notifyIfNotFound = !notifyIfFound;
    return options;
}

// A page of the list as the pass sees it: its options and what it remembers so far.
class Page {
public:
    explicit Page(const SiteOptions& options, bool keepWatching = false)
        : m_page(SiteItem{entryText(options), true}), m_keepWatching(keepWatching) {}

    // Tests the text as a pass does, keeping what the step says the page remembers.
    TestStep test(const QString& text) {
        // A new ChangeTester for each read shows that nothing is remembered in the tester: all
        // that carries over travels in the page's memory. Without storing it, each read would look
        // like the first one.
        TestStep step = ChangeTester().test(text, 0, m_page, m_keepWatching);
        m_page.memory = step.memory;
        return step;
    }
    // Also moves the page's memory on, so calling it twice with the same text is two reads, not
    // one asked about twice.
    TestOutcome outcome(const char* text) { return test(QString::fromUtf8(text)).outcome; }
    const ChangeMemory& memory() const { return m_page.memory; }

private:
    WatchedPage m_page;
    bool m_keepWatching;
};

} // namespace

TEST(Normalise, RemovesSpacesAndCarriageReturnsOnly) {
    // Only the ordinary space goes with the first flag; the no-break space and the tab stay. The
    // second flag turns "\r\n" into "\n" and drops the lone "\r" at the end.
    const QString page = QStringLiteral("a b\u00a0c\td\r\ne  f\r");
    EXPECT_EQ(normalisePageText(page, false, false), page);
    EXPECT_EQ(normalisePageText(page, true, false), QStringLiteral("ab\u00a0c\td\r\nef\r"));
    EXPECT_EQ(normalisePageText(page, false, true), QStringLiteral("a b\u00a0c\td\ne  f"));
    EXPECT_EQ(normalisePageText(page, true, true), QStringLiteral("ab\u00a0c\td\nef"));
}

TEST(ScanTextTest, HitsWhenFoundOrWhenMissingAsChosen) {
    struct Case {
        const char* page;
        const char* scan;
        bool notifyIfFound;
        TestOutcome expected;
    };
    const Case cases[] = {
        {"Now In Stock", "In Stock", true, TestOutcome::Hit},
        {"Now In Stock", "In Stock", false, TestOutcome::NoHit},
        {"Now in stock", "In Stock", true, TestOutcome::NoHit},
        {"Now in stock", "In Stock", false, TestOutcome::Hit},
        {"InStock", "In Stock", true, TestOutcome::NoHit}, // as Remove Space leaves a page
        {"a\nb", "a\r\nb", true, TestOutcome::NoHit},
        {"x", "x", true, TestOutcome::Hit},
    };
    // Each case has a new page, so its outcome rests on this one read. The match is exact: letter
    // case, spaces and line endings all count.
    for (const Case& c : cases) {
        Page page(scanFor(c.scan, c.notifyIfFound));
        const TestStep step = page.test(QString::fromUtf8(c.page));
        EXPECT_EQ(step.outcome, c.expected) << c.page << " / " << c.scan;
        EXPECT_TRUE(step.message.isEmpty());
        EXPECT_FALSE(page.memory().baseline);
    }
}

TEST(ScanTextTest, AHitNamesTheTextOfTheTestBefore) {
    Page page(scanFor("In Stock", true));
    const TestStep first = page.test(QStringLiteral("Now In Stock"));
    ASSERT_TRUE(first.hit);
    EXPECT_FALSE(first.hit->original); // no earlier check this run
    EXPECT_EQ(first.hit->changed, QStringLiteral("Now In Stock"));
    // A read without a hit is still remembered as the latest text, which is why the third step
    // names "Sold out" as its original and not the text of the first hit.
    EXPECT_EQ(page.outcome("Sold out"), TestOutcome::NoHit);
    const TestStep third = page.test(QStringLiteral("In Stock again"));
    ASSERT_TRUE(third.hit);
    EXPECT_EQ(third.hit->original, QStringLiteral("Sold out"));
}

// Keeping watching, a text found or missing is told when it becomes so; stopping at the hit,
// every read where it holds is a hit, as monitoring ends there anyway.
TEST(ScanTextTest, KeepingWatchingTellsTheStateOnceEachTimeItBecomesTrue) {
    struct Case {
        bool notifyIfFound;
        bool keepWatching;
        std::vector<const char*> reads;
        std::vector<TestOutcome> expected;
    };
    constexpr TestOutcome H = TestOutcome::Hit;
    constexpr TestOutcome N = TestOutcome::NoHit;
    // In the first row the text is there on the first read, which counts as becoming true. The
    // second read changes nothing, "Sold out" ends the state, and the fourth read hits because the
    // text has come back.
    const Case cases[] = {
        {true, true, {"In stock", "In stock", "Sold out", "In stock", "In stock"}, {H, N, N, H, N}},
        {true, true, {"Sold out", "In stock", "In stock"}, {N, H, N}},
        {false, true, {"Sold out", "Sold out", "In stock", "Sold out"}, {H, N, N, H}},
        {true, false, {"In stock", "In stock", "Sold out", "In stock"}, {H, H, N, H}},
        {false, false, {"Sold out", "Sold out"}, {H, H}},
    };
    for (const Case& c : cases) {
        Page page(scanFor("In stock", c.notifyIfFound), c.keepWatching);
        std::vector<TestOutcome> outcomes;
        for (const char* read : c.reads) {
            outcomes.push_back(page.outcome(read));
        }
        EXPECT_EQ(outcomes, c.expected)
            << "found " << c.notifyIfFound << ", keep watching " << c.keepWatching;
    }
}

TEST(ScanTextTest, AnEmptyScanTextEndsTheTickWithAMessage) {
    Page page(scanFor("", true));
    const TestStep step = page.test(QStringLiteral("page"));
    // EndTick is an outcome apart from Hit and NoHit: it brings a message for the user and no hit
    // record, so the hit must be checked before it is read.
    EXPECT_EQ(step.outcome, TestOutcome::EndTick);
    EXPECT_EQ(step.message, QStringLiteral("You should enter some text to scan for"));
    EXPECT_FALSE(step.hit);
}

TEST(AnyChangeTest, AnEntryRemembersItsFirstTextThenTheTextOfItsLatestHit) {
    Page page(anyChange());
    // The first read has nothing to be compared with, so it becomes the baseline and cannot hit.
    EXPECT_EQ(page.outcome("one"), TestOutcome::NoHit);
    EXPECT_EQ(page.outcome("one"), TestOutcome::NoHit);
    TestStep step = page.test(QStringLiteral("two"));
    EXPECT_EQ(step.outcome, TestOutcome::Hit);
    EXPECT_EQ(step.hit->original, QStringLiteral("one"));
    EXPECT_EQ(step.hit->changed, QStringLiteral("two"));
    // A change is told once.
    EXPECT_EQ(page.outcome("two"), TestOutcome::NoHit);
    // Going back to the first text is a change, because the baseline moved to "two" with the last
    // hit. Case counts as well: "One" after "one" hits below.
    step = page.test(QStringLiteral("one"));
    EXPECT_EQ(step.outcome, TestOutcome::Hit);
    EXPECT_EQ(step.hit->original, QStringLiteral("two"));
    EXPECT_EQ(page.outcome("One"), TestOutcome::Hit);
    EXPECT_EQ(page.memory().baseline, QStringLiteral("One"));
    // Another page has a memory of its own.
    Page other(anyChange());
    EXPECT_EQ(other.outcome("two"), TestOutcome::NoHit);
    EXPECT_EQ(other.outcome("q"), TestOutcome::Hit);
}

TEST(AnyChangeTest, ScanTextTestsLeaveTheBaselineAlone) {
    SiteListModel list;
    list.setItems({{entryText(scanFor("b", true)), true}});
    const TestStep scanned = ChangeTester().test(QStringLiteral("abc"), 0, list.at(0), false);
    EXPECT_FALSE(scanned.memory.baseline);
    list.remember(list.keyAt(0), scanned.memory);
    // The entry changed to any change (as an edited entry would) starts its own baseline.
    WatchedPage anyChangePage(SiteItem{entryText(anyChange()), true});
    // Carries over the memory left by the scan of "abc". Had that scan set a baseline, "xyz" would
    // differ from it and hit; with none it is a first read.
    anyChangePage.memory = list.at(0).memory;
    EXPECT_EQ(ChangeTester().test(QStringLiteral("xyz"), 0, anyChangePage, false).outcome,
              TestOutcome::NoHit);
}
