#include "core/sites/pagefile.h"
#include "core/sites/pageimport.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace orvedale;

namespace {

QByteArray pageFile(const QByteArray& pages) {
    return R"({"format": "orvedale-pages", "version": 1, "pages": [)" + pages + "]}";
}

void expectSamePage(const ListedPage& read, const ListedPage& written) {
    const SiteOptions& a = read.options;
    const SiteOptions& b = written.options;
    EXPECT_EQ(read.watched, written.watched);
    EXPECT_EQ(a.url, b.url);
    EXPECT_EQ(a.simpleScan, b.simpleScan);
    EXPECT_EQ(a.removeSpace, b.removeSpace);
    EXPECT_EQ(a.removeCarriageReturns, b.removeCarriageReturns);
    EXPECT_EQ(a.notifyAnyChange, b.notifyAnyChange);
    EXPECT_EQ(a.notifySpecificText, b.notifySpecificText);
    EXPECT_EQ(a.scanText, b.scanText);
    EXPECT_EQ(a.notifyIfFound, b.notifyIfFound);
    EXPECT_EQ(a.notifyIfNotFound, b.notifyIfNotFound);
    EXPECT_EQ(a.selector, b.selector);
    EXPECT_EQ(a.rules.removeElements, b.rules.removeElements);
    EXPECT_EQ(a.rules.ignoreLines, b.rules.ignoreLines);
    EXPECT_EQ(a.rules.alertOn, b.rules.alertOn);
    EXPECT_EQ(a.rules.number, b.rules.number);
    EXPECT_EQ(a.schedule, b.schedule);
    EXPECT_EQ(a.conditional, b.conditional);
}

QVector<ListedPage> variedPages() {
    QVector<ListedPage> pages(5);
    pages[0].options.url = QStringLiteral("https://shop.example/item?a=1&b=\"2\"");
    pages[0].options.selector = QStringLiteral("#price > span\\:first");
    pages[0].options.rules.removeElements = {QStringLiteral(".ad"), QStringLiteral("#nav")};
    pages[0].options.rules.ignoreLines = {QStringLiteral("Updated"),
                                          QStringLiteral("/\\d+ viewers/i")};
    pages[0].options.rules.number = NumberRule{NumberFrom::First,       {}, DecimalMark::Auto,
                                               NumberWhen::Below,       10, std::nullopt,
                                               NumberAgainst::LastAlert};
    pages[1].watched = false;
    pages[1].options.url = QStringLiteral("http://127.0.0.1:8080/Grüße €");
    pages[1].options.simpleScan = true;
    pages[1].options.removeSpace = true;
    pages[1].options.notifyAnyChange = false;
    pages[1].options.notifySpecificText = true;
    pages[1].options.scanText = QStringLiteral("Sold out \\ {\"x\"}");
    pages[1].options.rules.alertOn = AlertOn::AddedLines;
    pages[2].options.url = QStringLiteral("file:///tmp/page.html");
    pages[2].options.removeCarriageReturns = true;
    pages[2].options.notifyAnyChange = false;
    pages[2].options.notifySpecificText = true;
    pages[2].options.notifyIfFound = false;
    pages[2].options.notifyIfNotFound = true;
    pages[2].options.rules.alertOn = AlertOn::RemovedLines;
    pages[2].options.rules.number = NumberRule{NumberFrom::Pattern,
                                               QStringLiteral("Preis: ([\\d,.]+)\\s€"),
                                               DecimalMark::Comma,
                                               NumberWhen::Outside,
                                               -1.5,
                                               1e6,
                                               NumberAgainst::PreviousCheck};
    pages[3].options.url = QStringLiteral("https://a.test/");
    pages[3].options.rules.number = NumberRule{NumberFrom::First,
                                               {},
                                               DecimalMark::Point,
                                               NumberWhen::ChangedByPercent,
                                               0.125,
                                               std::nullopt,
                                               NumberAgainst::PreviousCheck};
    pages[4].options.url = QStringLiteral("https://a.test/"); // the same address, other options
    pages[4].options.selector = QStringLiteral("main");
    pages[0].options.schedule.interval = CheckInterval{90, IntervalUnit::Minutes};
    pages[0].options.schedule.activeHours = ActiveHours{0x1f, QTime(8, 0), QTime(18, 0)};
    pages[1].options.schedule.paused = true;
    pages[2].options.schedule.interval = CheckInterval{2, IntervalUnit::Days};
    pages[3].options.schedule.activeHours = ActiveHours{0x60, QTime(22, 30), QTime(6, 15)};
    pages[3].options.schedule.interval = CheckInterval{1, IntervalUnit::Hours};
    pages[3].options.schedule.paused = true;
    pages[2].options.simpleScan = true;
    pages[2].options.conditional = false;
    return pages;
}

} // namespace

TEST(PageFile, ExportThenImportIntoAnEmptyListGivesTheSameListFieldByField) {
    const QVector<ListedPage> pages = variedPages();
    const QByteArray bytes = writePageFile(pages);
    ASSERT_TRUE(bytes.isValidUtf8());
    const PageFileRead read = readPageFile(bytes);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_TRUE(read.refused.isEmpty());
    EXPECT_TRUE(read.warnings.isEmpty());
    // Every page carries its schedule, in the documented form.
    EXPECT_EQ(bytes.count("\"paused\": "), pages.size());
    EXPECT_EQ(bytes.count("\"conditional\": true,\n"), pages.size() - 1);
    EXPECT_EQ(bytes.count("\"conditional\": false,\n"), 1);
    for (const char* line :
         {"\"interval\": {\"every\": 90, \"unit\": \"minutes\"},\n",
          "\"activeHours\": {\"days\": [\"mon\", \"tue\", \"wed\", \"thu\", "
          "\"fri\"], \"from\": \"08:00\", \"to\": \"18:00\"},\n",
          "\"interval\": null,\n", "\"activeHours\": null,\n", "\"paused\": true\n"}) {
        EXPECT_TRUE(bytes.contains(line)) << line << "\n" << bytes.toStdString();
    }
    const ImportPlan plan = planImport({}, read);
    ASSERT_EQ(plan.fresh.size(), pages.size()) << bytes.toStdString();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        expectSamePage(plan.fresh[i], pages[i]);
    }
    EXPECT_EQ(siteItemsOf(plan.fresh), siteItemsOf(pages));
    // And the site list's own entries come back as they were.
    EXPECT_EQ(siteItemsOf(listedPagesOf(siteItemsOf(pages))), siteItemsOf(pages));
    EXPECT_EQ(writePageFile({}), QByteArray("{\n    \"format\": \"orvedale-pages\",\n    "
                                            "\"version\": 1,\n    \"pages\": []\n}\n"));
}

TEST(PageFile, ReadsTheDocumentedExample) {
    const PageFileRead read = readPageFile(pageFile(R"(
        {"url": "https://shop.example/item", "watched": true, "read": "browser",
         "test": "any", "text": "", "removeSpaces": false, "removeLineBreaks": false,
         "selector": "#price", "removeElements": [".ad"], "ignoreLines": ["Updated", "/\\d+ viewers/i"],
         "alertOn": "any",
         "number": {"from": "first", "pattern": "", "decimal": "auto",
                    "when": "below", "value": 10, "value2": null, "against": "last-alert"},
         "interval": {"every": 90, "unit": "minutes"},
         "activeHours": {"days": ["mon","tue","wed","thu","fri"], "from": "08:00", "to": "18:00"},
         "paused": false},
        {"url": "https://b.test/", "read": "simple", "test": "not-found", "text": "gone"})"));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.pages.size(), 2);
    ListedPage first;
    first.options.url = QStringLiteral("https://shop.example/item");
    first.options.selector = QStringLiteral("#price");
    first.options.rules.removeElements = {QStringLiteral(".ad")};
    first.options.rules.ignoreLines = {QStringLiteral("Updated"),
                                       QStringLiteral("/\\d+ viewers/i")};
    first.options.rules.number = NumberRule{};
    first.options.rules.number->value = 10;
    first.options.schedule.interval = CheckInterval{90, IntervalUnit::Minutes};
    first.options.schedule.activeHours = ActiveHours{0x1f, QTime(8, 0), QTime(18, 0)};
    expectSamePage(read.pages[0], first);
    // Missing keys take their defaults.
    ListedPage second;
    second.options.url = QStringLiteral("https://b.test/");
    second.options.simpleScan = true;
    second.options.notifyAnyChange = false;
    second.options.notifySpecificText = true;
    second.options.scanText = QStringLiteral("gone");
    second.options.notifyIfFound = false;
    second.options.notifyIfNotFound = true;
    expectSamePage(read.pages[1], second);
}

TEST(PageFile, AFileThatIsNotAPageFileIsRefusedWholeWithWhereItGoesWrong) {
    const struct {
        QByteArray bytes;
        const char* errorPart;
    } cases[] = {
        {"{\"format\": \"orvedale-pages\",\n  \"version\": 1\n  \"pages\": []}",
         "not valid JSON at line 3, column 4"},
        {"\xEF\xBB\xBF{\n\"pages\": [\n  {\"url\": \"a\" \"b\"}]}", "line 3, column 16"},
        {"{\"format\": \"orvedale-pages\", \"version\": 1, \"pages\": [{\"url\": \"Grüße\",}]}",
         "line 1, column 71"},
        {"  {\"format\": \"orvedale-pages\", \"version\": 1, \"pages\": [", "line 1, column 56"},
        {"{\"format\": \"something\", \"version\": 1, \"pages\": []}", "not a page file"},
        {"[]", "not a page file"},
        {"{\"format\": \"orvedale-pages\", \"version\": 2, \"pages\": []}",
         "version 2; this Orvedale reads version 1"},
        {"{\"format\": \"orvedale-pages\", \"version\": 1, \"pages\": {}}",
         "\"pages\" is not a list"},
        {"http://a.test/\xE9\n", "UTF-8"},
    };
    // The parser points just past the token where it stops; columns count characters.
    for (const auto& c : cases) {
        const PageFileRead read = readPageFile(c.bytes);
        EXPECT_TRUE(read.error.contains(QLatin1String(c.errorPart)))
            << c.bytes.toStdString() << "\n"
            << read.error.toStdString();
        EXPECT_TRUE(read.pages.isEmpty());
    }
}

TEST(PageFile, AnEntryTheSiteListCannotHoldIsRefusedWithItsIndexAndTheOthersAreRead) {
    const QString longSelector(kMostSelectorChars + 1, QLatin1Char('a'));
    const struct {
        QByteArray page;
        const char* reasonPart;
    } cases[] = {
        {R"({"url": "https://a.test/\tx"})", "\"url\" holds a TAB or a line break"},
        {R"({"url": "https://a.test/", "text": "two\nlines"})", "\"text\" holds a TAB"},
        {R"({"url": "https://a.test/", "selector": "#a\r"})", "\"selector\" holds a TAB"},
        {R"({"url": "https://a.test/", "selector": ")" + longSelector.toUtf8() + R"("})",
         "4097 characters long"},
        {R"({"url": ""})", "\"url\" is missing or empty"},
        {R"({"text": "x"})", "\"url\" is missing or empty"},
        {R"({"url": 5})", "\"url\" is not a text"},
        {R"({"url": "https://a.test/", "watched": "yes"})",
         "\"watched\" is neither true nor false"},
        {R"({"url": "https://a.test/", "read": "fast"})",
         "\"read\" is \"fast\", not \"browser\" or \"simple\""},
        {R"({"url": "https://a.test/", "test": 1})", "\"test\" is not a text, not \"any\""},
        {R"({"url": "https://a.test/", "ignoreLines": ["/[a-/"]})",
         "\"ignoreLines\" line 1 \"/[a-/\" is not a valid expression: "},
        {R"({"url": "https://a.test/", "number": {"when": "often"}})", "\"number.when\""},
        {R"({"url": "https://a.test/", "interval": {"every": 0, "unit": "hours"}})",
         "\"interval.every\" is not a whole number from 1"},
        {R"({"url": "https://a.test/", "interval": {"every": 1, "unit": "weeks"}})",
         "\"interval.unit\" is \"weeks\""},
        {R"({"url": "https://a.test/", "activeHours": {"days": ["mon", "Tue"]}})",
         "\"activeHours.days\" is not a list"},
        {R"({"url": "https://a.test/", "activeHours": {"from": "25:00"}})",
         "\"activeHours.from\" is \"25:00\""},
        {R"({"url": "https://a.test/", "activeHours": {"from": "07:00", "to": "07:00"}})",
         "cannot begin and end at the same time"},
        {R"({"url": "https://a.test/", "activeHours": {"days": []}})", "at least one day"},
        {R"({"url": "https://a.test/", "paused": null})", "\"paused\" is neither true nor false"},
        {R"(["https://a.test/"])", "not an object"},
    };
    for (const auto& c : cases) {
        const PageFileRead read = readPageFile(pageFile(
            R"({"url": "https://first.test/"}, )" + c.page + R"(, {"url": "https://last.test/"})"));
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        ASSERT_EQ(read.refused.size(), 1) << c.page.toStdString();
        EXPECT_EQ(read.refused[0].index, 1);
        EXPECT_TRUE(read.refused[0].reason.startsWith(QLatin1String("pages[1]: ")));
        EXPECT_TRUE(read.refused[0].reason.contains(QLatin1String(c.reasonPart)))
            << read.refused[0].reason.toStdString();
        ASSERT_EQ(read.pages.size(), 2);
        EXPECT_EQ(read.pages[1].options.url, QStringLiteral("https://last.test/"));
    }
}

TEST(PageFile, UnknownKeysAreLeftOutWithAWarning) {
    const PageFileRead read = readPageFile(R"({"format": "orvedale-pages", "version": 1,
        "comment": "from the office", "pages": [{"url": "https://a.test/", "colour": "red",
        "number": {"when": "rose", "unit": "EUR"}, "interval": {"every": 2, "offset": 1},
        "activeHours": {"days": ["sun"], "zone": "UTC"}}]})");
    ASSERT_EQ(read.pages.size(), 1);
    EXPECT_EQ(read.warnings,
              QStringList({QStringLiteral("The key \"comment\" is not known and was left out."),
                           QStringLiteral("pages[0]: the key \"colour\" is not known and was "
                                          "left out."),
                           QStringLiteral("pages[0]: the key \"number.unit\" is not known and was "
                                          "left out."),
                           QStringLiteral("pages[0]: the key \"interval.offset\" is not known and "
                                          "was left out."),
                           QStringLiteral("pages[0]: the key \"activeHours.zone\" is not known "
                                          "and was left out.")}));
    EXPECT_EQ(read.pages[0].options.rules.number->when, NumberWhen::Rose);
    EXPECT_EQ(read.pages[0].options.schedule.interval->every, 2);
    EXPECT_EQ(read.pages[0].options.schedule.activeHours->days, 1u << 6);
}

TEST(PageFile, AnEntryAlreadyListedOrEarlierInTheFileIsSkippedAndCounted) {
    QVector<ListedPage> pages = variedPages();
    const QVector<SiteItem> listed = {
        siteItemsOf({pages[0]})[0], {QStringLiteral("  ") + siteItemsOf({pages[3]})[0].text, true}};
    pages[1].watched = true; // the tick is no part of the entry
    const PageFileRead read = readPageFile(
        writePageFile({pages[1], pages[0], pages[1], pages[2], pages[3], pages[4], pages[2]}));
    const ImportPlan plan = planImport(listed, read);
    ASSERT_EQ(plan.fresh.size(), 3);
    EXPECT_EQ(plan.fresh[0].options.url, pages[1].options.url);
    EXPECT_EQ(plan.fresh[1].options.url, pages[2].options.url);
    EXPECT_EQ(plan.fresh[2].options.selector, pages[4].options.selector);
    EXPECT_EQ(plan.alreadyListed.size(), 4);
    EXPECT_EQ(importSummary(plan), QStringLiteral("Imported 3 pages; 4 already listed"));

    ImportPlan one;
    one.fresh.resize(1);
    one.invalid.resize(2);
    EXPECT_EQ(importSummary(one), QStringLiteral("Imported 1 page; 0 already listed; 2 invalid "
                                                 "left out"));
}

TEST(PageFile, APlainListOfAddressesImportsAsDefaultEntries) {
    const PageFileRead read = readPageFile("\xEF\xBB\xBF# my shops\r\n"
                                           "https://a.test/\r\n"
                                           "\n"
                                           "   # indented comment\n"
                                           "  https://b.test/?q=1#frag  \n"
                                           "https://c.test/\tx\n"
                                           "https://d.test/");
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.pages.size(), 3);
    const char* urls[] = {"https://a.test/", "https://b.test/?q=1#frag", "https://d.test/"};
    for (int i = 0; i < 3; ++i) {
        ListedPage expected;
        expected.options.url = QLatin1String(urls[i]);
        expectSamePage(read.pages[i], expected);
    }
    ASSERT_EQ(read.refused.size(), 1);
    EXPECT_EQ(read.refused[0].index, 6);
    EXPECT_TRUE(read.refused[0].reason.startsWith(QLatin1String("line 6: ")));
    EXPECT_TRUE(readPageFile("").pages.isEmpty());
    EXPECT_TRUE(readPageFile("").error.isEmpty());
}
