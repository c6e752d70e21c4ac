#include "core/monitor/changetester.h"

#include "tests/support/fakemessageboxes.h"

#include <gtest/gtest.h>

using namespace orvedale;
using orvedale::testing::FakeMessageBoxes;

namespace {

SiteOptions anyChange() {
    return {};
}

SiteOptions scanFor(const char* text, bool notifyIfFound) {
    SiteOptions options;
    options.notifySpecificText = true;
    options.scanText = QString::fromUtf8(text);
    options.notifyIfFound = notifyIfFound;
    return options;
}

} // namespace

TEST(Normalise, RemovesSpacesAndCarriageReturnsOnly) {
    const QString page = QStringLiteral("a b\u00a0c\td\r\ne  f\r");
    EXPECT_EQ(normalisePageText(page, false, false), page);
    EXPECT_EQ(normalisePageText(page, true, false), QStringLiteral("ab\u00a0c\td\r\nef\r"));
    EXPECT_EQ(normalisePageText(page, false, true), QStringLiteral("a b\u00a0c\td\ne  f"));
    EXPECT_EQ(normalisePageText(page, true, true), QStringLiteral("ab\u00a0c\td\nef"));
}

TEST(ScanTextTest, HitsWhenFoundOrWhenMissingAsChosen) {
    FakeMessageBoxes messages;
    ChangeTester tester(messages);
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
    for (const Case& c : cases) {
        EXPECT_EQ(tester.test(QString::fromUtf8(c.page), 3, scanFor(c.scan, c.notifyIfFound)),
                  c.expected)
            << c.page << " / " << c.scan;
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(tester.baseline(3), nullptr);
}

TEST(ScanTextTest, AnEmptyScanTextEndsTheTickWithAMessage) {
    FakeMessageBoxes messages;
    ChangeTester tester(messages);
    EXPECT_EQ(tester.test(QStringLiteral("page"), 0, scanFor("", true)), TestOutcome::EndTick);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("You should enter some text to scan for"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Orvedale"));
}

TEST(AnyChangeTest, AnEntryRemembersItsFirstTextThenTheTextOfItsLatestHit) {
    FakeMessageBoxes messages;
    ChangeTester tester(messages);
    EXPECT_EQ(tester.test(QStringLiteral("one"), 0, anyChange()), TestOutcome::NoHit);
    EXPECT_EQ(tester.test(QStringLiteral("one"), 0, anyChange()), TestOutcome::NoHit);
    EXPECT_EQ(tester.test(QStringLiteral("two"), 0, anyChange()), TestOutcome::Hit);
    EXPECT_EQ(tester.takeLastHit()->original, QStringLiteral("one"));
    // A change is told once.
    EXPECT_EQ(tester.test(QStringLiteral("two"), 0, anyChange()), TestOutcome::NoHit);
    EXPECT_EQ(tester.test(QStringLiteral("one"), 0, anyChange()), TestOutcome::Hit);
    EXPECT_EQ(tester.takeLastHit()->original, QStringLiteral("two"));
    EXPECT_EQ(tester.test(QStringLiteral("One"), 0, anyChange()), TestOutcome::Hit);
    // Another entry has a slot of its own, whatever its key.
    EXPECT_EQ(tester.test(QStringLiteral("two"), 1, anyChange()), TestOutcome::NoHit);
    EXPECT_EQ(tester.test(QStringLiteral("p"), 32768, anyChange()), TestOutcome::NoHit);
    EXPECT_EQ(tester.test(QStringLiteral("q"), 32768, anyChange()), TestOutcome::Hit);
    EXPECT_EQ(*tester.baseline(0), QStringLiteral("One"));
    // An entry that left the list takes its text along.
    tester.forget(0);
    EXPECT_EQ(tester.baseline(0), nullptr);
    EXPECT_EQ(tester.test(QStringLiteral("else"), 0, anyChange()), TestOutcome::NoHit);
}

TEST(AnyChangeTest, ScanTextTestsLeaveTheSlotsAlone) {
    FakeMessageBoxes messages;
    ChangeTester tester(messages);
    tester.test(QStringLiteral("abc"), 2, scanFor("b", true));
    EXPECT_EQ(tester.baseline(2), nullptr);
    EXPECT_EQ(tester.test(QStringLiteral("xyz"), 2, anyChange()), TestOutcome::NoHit);
}
