#include "core/monitor/changetester.h"
#include "core/rules/linefilter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvedale;

namespace {

NumberRule below(double value) {
    NumberRule rule;
    rule.when = NumberWhen::Below;
    rule.value = value;
    return rule;
}

struct Read {
    const char* text;
    TestOutcome outcome;
    const char* reason = ""; // the message of a quiet change or a failed read
};

struct Case {
    const char* name;
    PageRules rules;
    std::vector<Read> reads;
    bool scanForFound = false; // else any change
};

} // namespace

TEST(PageRulesPipeline, DecidesWhatAlertsAndWhy) {
    using O = TestOutcome;
    const QStringList clock{QStringLiteral("Updated"), QStringLiteral("/^\\d+ viewers$/i")};
    const std::vector<Case> cases = {
        {"ignored lines take no part",
         {{}, clock, AlertOn::AnyChange, std::nullopt},
         {{"Offer\nUpdated 12:03\n5 viewers", O::NoHit},
          {"Offer\nupdated 12:04\n7 VIEWERS", O::Quiet, "ignored lines only"},
          {"Offer\nUpdated 12:04\n7 VIEWERS", O::Quiet, "ignored lines only"},
          {"Offer\nUpdated 12:04\n7 VIEWERS", O::NoHit},
          {"Sale\nUpdated 12:05\n7 viewers", O::Hit}}},
        {"everything ignored is a failed read, not a change",
         {{}, clock, AlertOn::AnyChange, std::nullopt},
         {{"Offer\nUpdated 1", O::NoHit},
          {"Updated 2\n\n", O::Failed, "every line of the page is ignored"},
          {"Offer\nUpdated 3", O::Quiet, "ignored lines only"}}},
        {"added lines only",
         {{}, {}, AlertOn::AddedLines, std::nullopt},
         {{"a\nb\nc", O::NoHit},
          {"a\nc", O::Quiet, "only removed lines"},
          {"a\nc\nd", O::Hit},
          {"a\nc\ne", O::Hit}}},
        {"removed lines only",
         {{}, {}, AlertOn::RemovedLines, std::nullopt},
         {{"a\nb", O::NoHit}, {"a\nb\nb", O::Quiet, "only added lines"}, {"a\nb", O::Hit}}},
        {"a number rule gates the change, told once",
         {{}, {}, AlertOn::AnyChange, below(10)},
         {{"Price 12.00", O::NoHit},
          {"Price 11.00", O::Quiet, "number rule: 11.00 is not below 10"},
          {"Price 9.50", O::Hit},
          {"Price 9.40", O::Quiet, "number rule: 9.40 was already below 10"},
          {"Price 11.00", O::Quiet, "number rule: 11.00 is not below 10"},
          {"Price 8", O::Hit},
          {"Price unknown", O::Failed, "no number found"}}},
        {"the number is read from the compared lines only",
         {{}, {QStringLiteral("Week")}, AlertOn::AnyChange, below(10)},
         {{"Week 1\nPrice 12", O::NoHit},
          {"Week 2\nPrice 12", O::Quiet, "ignored lines only"},
          {"Week 3\nPrice 9", O::Hit}}},
        {"found, with an ignored line that holds the text",
         {{}, {QStringLiteral("Banner")}, AlertOn::AnyChange, std::nullopt},
         {{"Banner: In stock soon\nShop", O::NoHit}, {"Banner: x\nIn stock", O::Hit}},
         true},
    };
    for (const Case& c : cases) {
        SiteOptions options;
        if (c.scanForFound) {
            options.notifyAnyChange = false;
            options.notifySpecificText = true;
            options.scanText = QStringLiteral("In stock");
        }
        options.rules = c.rules;
        WatchedPage page(SiteItem{encodeSiteEntry(options), true});
        int index = 0;
        for (const Read& read : c.reads) {
            const TestStep step =
                ChangeTester(QLocale::c()).test(QString::fromUtf8(read.text), 0, page, true);
            EXPECT_EQ(step.outcome, read.outcome) << c.name << ", read " << index;
            if (step.outcome == O::Quiet || step.outcome == O::Failed) {
                EXPECT_EQ(step.message.toStdString(), read.reason) << c.name << ", read " << index;
            }
            if (step.outcome != O::Failed) {
                page.memory = step.memory;
            }
            ++index;
        }
    }
}

TEST(LineFilter, RefusesAnInvalidExpressionWithTheEnginesReason) {
    EXPECT_FALSE(ignoreRuleProblem(QStringLiteral("plain (text")));
    EXPECT_FALSE(ignoreRuleProblem(QStringLiteral("/\\d+ viewers/i")));
    const std::optional<QString> problem = ignoreRuleProblem(QStringLiteral("/(open/"));
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->contains(QStringLiteral("missing closing parenthesis")))
        << problem->toStdString();
}

TEST(LineFilter, ReadsEachRuleLineAsTextOrExpression) {
    const struct {
        const char* rule;
        const char* line;
        bool ignored;
    } cases[] = {
        {"Updated", "last updated 12:03", true}, // plain text, in any case
        {"/", "a/b", true},                      // too short to be an expression
        {"/i", "x/I", true},
        {"/^\\d+ viewers$/", "12 viewers", true},
        {"/^\\d+ viewers$/", "12 VIEWERS", false},
        {"/^\\d+ viewers$/i", "12 VIEWERS", true},
        {"/^\\w+$/", "Größe", true}, // classes of every script
        {"/^\\w+$/", "two words", false},
        {"/a[/", "a[/", false}, // an expression that cannot run ignores nothing
    };
    for (const auto& c : cases) {
        const QString rule = QString::fromUtf8(c.rule);
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(LineFilter({rule}).ignores(line), c.ignored) << c.rule << " on " << c.line;
    }
}
