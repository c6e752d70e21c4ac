/*
 * Checks the one-line text form of a watched site: fields separated by tabs, written by
 * encodeSiteEntry and read by decodeSiteEntry. Nine fields are the base form, a tenth holds the
 * selector and an eleventh holds a JSON object with rules, schedule and the conditional flag. The
 * later fields are written just when they differ from the defaults, so a plain site keeps its
 * nine-field text. Reading goes from left to right and stops at the first bad field. What was read
 * before stays set, the rest stays without a value, and the error text says why.
 */
#include "core/rules/rulesjson.h"
#include "core/sites/siteentry.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace orvedale;

namespace {

// The encoder puts 100 blanks behind the url, and the decoder takes them off again.
const QString kBlanks(100, QLatin1Char(' '));

QString joinTab(const QStringList& fields) {
    return fields.join(QLatin1Char('\t'));
}

} // namespace

TEST(SiteEntry, EncodesEveryFieldInItsTextForm) {
    SiteOptions options;
    options.url = QStringLiteral("http://example.test/a");
    options.simpleScan = true;
    options.notifyAnyChange = false;
    options.notifySpecificText = true;
    options.scanText = QStringLiteral("abc");
    options.notifyIfFound = false;
    options.notifyIfNotFound = true;

    // removeSpace and removeCarriageReturns were not set above, so the two zeros show their
    // defaults. The three scan flags are written as 0 or 1, and the four notify flags as True or
    // False.
    EXPECT_EQ(encodeSiteEntry(options),
              QStringLiteral("http://example.test/a") + kBlanks +
                  QStringLiteral("\t1\t0\t0\tFalse\tTrue\tabc\tFalse\tTrue"));
}

TEST(SiteEntry, AnEntryWithoutTabOrLineBreakReadsBackUnchanged) {
    // The values are given by position: url, three scan flags, two notify flags, the scan text,
    // two more notify flags, then the selector. Neighbouring flags share a type, so swapping two
    // members of SiteOptions would still compile and would move these values without a word.
    const SiteOptions cases[] = {
        {},
        {QStringLiteral("https://x.test/?q=1&r=2"),
         true,
         true,
         true,
         false,
         true,
         QStringLiteral("Preis: 12,50 € – ausverkauft"),
         false,
         true,
         QStringLiteral("#price"),
         {},
         {}},
        {QStringLiteral(""),
         false,
         true,
         false,
         true,
         false,
         QStringLiteral("  spaces  "),
         true,
         false,
         QStringLiteral("main article > p:nth-child(2)"),
         {},
         {}},
        {QStringLiteral("file:///home/u/page.html"),
         false,
         false,
         true,
         false,
         true,
         QStringLiteral("%WEBPAGE%"),
         true,
         false,
         QString(),
         {},
         {}},
    };
    for (const SiteOptions& options : cases) {
        const LoadedSiteEntry loaded = decodeSiteEntry(encodeSiteEntry(options));
        // An empty error is the sign of a complete load, so it is checked before the single
        // fields.
        EXPECT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();
        EXPECT_EQ(loaded.url, options.url);
        EXPECT_EQ(loaded.simpleScan, options.simpleScan);
        EXPECT_EQ(loaded.removeSpace, options.removeSpace);
        EXPECT_EQ(loaded.removeCarriageReturns, options.removeCarriageReturns);
        EXPECT_EQ(loaded.notifyAnyChange, options.notifyAnyChange);
        EXPECT_EQ(loaded.notifySpecificText, options.notifySpecificText);
        EXPECT_EQ(loaded.scanText, options.scanText);
        EXPECT_EQ(loaded.notifyIfFound, options.notifyIfFound);
        EXPECT_EQ(loaded.notifyIfNotFound, options.notifyIfNotFound);
        EXPECT_EQ(loaded.selector, options.selector);
    }
}

TEST(SiteEntry, LoadingRemovesBlanksAroundTheUrlOnly) {
    const LoadedSiteEntry loaded =
        decodeSiteEntry(joinTab({QStringLiteral("  http://u.test/ \u00a0x") + kBlanks, "0", "0",
                                 "0", "True", "False", "", "True", "False"}));
    EXPECT_EQ(loaded.url, QStringLiteral("http://u.test/ \u00a0x"));
}

TEST(SiteEntry, AnEmptyLastFieldLeavesNotFoundAsItWas) {
    const LoadedSiteEntry loaded =
        decodeSiteEntry(joinTab({"u", "0", "0", "0", "False", "True", "x", "False", ""}));
    EXPECT_TRUE(loaded.error.isEmpty());
    EXPECT_EQ(loaded.notifyIfFound, false);
    EXPECT_FALSE(loaded.notifyIfNotFound.has_value());
}

TEST(SiteEntry, ABadFieldStopsTheLoadWithTheEarlierFieldsRead) {
    struct Case {
        QString text;
        int fieldsRead; // fields 0.. that were read before the stop
        const char* errorPart;
    };
    // The field numbers in these messages count from 0, so "u" alone fails at field 1 after one
    // field was read. Two rows end at field 8: one lacks the field, the other holds "Truex", which
    // must not pass for True.
    const Case cases[] = {
        {QStringLiteral("u"), 1, "field 1"},
        {joinTab({"u", "1", "0"}), 3, "field 3"},
        {joinTab({"u", "1", "x", "0", "True", "False", "", "True", "False"}), 2, "\"x\""},
        {joinTab({"u", "1", "0", "2", "True", "False", "", "True", "False"}), 3, "0 or 1"},
        {joinTab({"u", "1", "0", "0", "Yes", "False", "", "True", "False"}), 4, "True or False"},
        {joinTab({"u", "1", "0", "0", "True", "False", "t"}), 7, "field 7"},
        {joinTab({"u", "1", "0", "0", "True", "False", "t", "True"}), 8, "field 8"},
        {joinTab({"u", "1", "0", "0", "True", "False", "t", "True", "Truex"}), 8, "field 8"},
    };
    for (const Case& c : cases) {
        const LoadedSiteEntry loaded = decodeSiteEntry(c.text);
        // The order must be that of the fields in the text, because the loop below compares the
        // position in this array with the number of fields read.
        const bool read[] = {loaded.url.has_value(),
                             loaded.simpleScan.has_value(),
                             loaded.removeSpace.has_value(),
                             loaded.removeCarriageReturns.has_value(),
                             loaded.notifyAnyChange.has_value(),
                             loaded.notifySpecificText.has_value(),
                             loaded.scanText.has_value(),
                             loaded.notifyIfFound.has_value(),
                             loaded.notifyIfNotFound.has_value()};
        for (int field = 0; field < 9; ++field) {
            // This checks both sides of the stop: fields before it have a value and fields from it
            // on have none. With fieldsRead 3, fields 0 to 2 must be set and fields 3 to 8 must
            // not.
            EXPECT_EQ(read[field], field < c.fieldsRead)
                << c.text.toStdString() << " field " << field;
        }
        EXPECT_TRUE(loaded.error.contains(QLatin1String(c.errorPart)))
            << loaded.error.toStdString();
    }
}

TEST(SiteEntry, TheTenthFieldIsTheSelectorAndFieldsAfterTheRulesAreIgnored) {
    // Twelve fields: "#price" is the tenth, "{}" is an options object that changes nothing, and
    // the "x" behind it is passed over without an error.
    const LoadedSiteEntry loaded = decodeSiteEntry(
        joinTab({"u", "1", "1", "1", "False", "True", "t", "False", "True", "#price", "{}", "x"}));
    EXPECT_TRUE(loaded.error.isEmpty());
    EXPECT_EQ(loaded.notifyIfNotFound, true);
    EXPECT_EQ(loaded.selector, QStringLiteral("#price"));
}

TEST(SiteEntry, ASelectorIsWrittenOnlyWhenSetAndReadBack) {
    SiteOptions options;
    options.url = QStringLiteral("http://shop.test/");
    const QString plain = encodeSiteEntry(options);
    EXPECT_EQ(plain.count(QLatin1Char('\t')), 8); // byte for byte the nine-field entry
    // With no tenth field the selector is an empty text that has a value. The last check of this
    // test expects no value at all, which means the load never got that far.
    EXPECT_EQ(decodeSiteEntry(plain).selector, QString());

    options.selector = QStringLiteral(".availability, .price");
    const QString selected = encodeSiteEntry(options);
    // The selector follows after a single tab, and no empty options field is added behind it.
    EXPECT_EQ(selected, plain + QStringLiteral("\t.availability, .price"));
    EXPECT_EQ(decodeSiteEntry(selected).selector, options.selector);
    // A bad field stops the load before the selector is taken.
    QStringList fields = selected.split(QLatin1Char('\t'));
    // Index 7 is notifyIfFound, which takes just True or False. The selector at index 9 is intact
    // but comes after the stop.
    fields[7] = QStringLiteral("maybe");
    EXPECT_FALSE(decodeSiteEntry(fields.join(QLatin1Char('\t'))).selector.has_value());
}

namespace {

// The pattern ends in a real tab and contains backslashes, both of which must be escaped to fit in
// a tab-separated line. The number -2.5 covers the sign and the fraction, and value2 may be left
// out for a kind of comparison that needs one number.
PageRules numberRules(NumberWhen when, std::optional<double> value2) {
    PageRules rules;
    rules.number = NumberRule{NumberFrom::Pattern,
                              QStringLiteral("Preis:\\s*([\\d.,]+)\t"),
                              DecimalMark::Comma,
                              when,
                              -2.5,
                              value2,
                              NumberAgainst::PreviousCheck};
    return rules;
}

} // namespace

TEST(SiteEntry, RulesGoInAnEleventhFieldAndReadBack) {
    PageRules lines;
    lines.removeElements = QStringList{QStringLiteral(".ad"), QStringLiteral("#cookie\tbar")};
    // These lines are chosen for their characters: a line break inside a line, a pattern between
    // slashes with a flag, a lone slash that must pass as plain text, and quotes next to a
    // non-ASCII sign.
    lines.ignoreLines =
        QStringList{QStringLiteral("Updated\r\nat"), QStringLiteral("/\\d+ viewers/i"),
                    QStringLiteral("/"), QStringLiteral("\"quoted\" \u20ac")};
    lines.alertOn = AlertOn::RemovedLines;
    // This set differs from the defaults in one member, which must be enough for the rules to be
    // written.
    PageRules added;
    added.alertOn = AlertOn::AddedLines;
    const PageRules cases[] = {lines, added, numberRules(NumberWhen::Outside, 1e9),
                               numberRules(NumberWhen::Rose, std::nullopt)};
    // Both selectors are needed: the empty one shows that its field is still written as a place
    // holder once an options field follows.
    for (const QString& selector : {QString(), QStringLiteral("#price")}) {
        for (const PageRules& rules : cases) {
            SiteOptions options;
            options.url = QStringLiteral("http://shop.test/");
            options.selector = selector;
            options.rules = rules;
            const QString text = encodeSiteEntry(options);
            // One line, and the selector stays the tenth field even when it is empty.
            EXPECT_FALSE(breaksSiteEntry(text.section(QLatin1Char('\t'), 10)));
            // Ten tabs make eleven fields. A tab left unescaped in a rule, such as the one in
            // "#cookie\tbar", would raise the count and cut the JSON in two on reading.
            EXPECT_EQ(text.count(QLatin1Char('\t')), 10) << text.toStdString();
            const LoadedSiteEntry loaded = decodeSiteEntry(text);
            EXPECT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();
            EXPECT_EQ(loaded.selector, selector);
            EXPECT_EQ(loaded.rules, rules) << text.toStdString();
        }
    }
}

TEST(SiteEntry, AnEntryWithoutRulesFieldHasTheDefaultRules) {
    const QString nine = joinTab({"u", "0", "0", "0", "True", "False", "", "True", "False"});
    // An entry may end after nine or after ten fields. In both cases the rules have a value,
    // namely the defaults, and are not left unset as after an error.
    for (const QString& text : {nine, QString(nine + QStringLiteral("\t#price"))}) {
        const LoadedSiteEntry loaded = decodeSiteEntry(text);
        EXPECT_TRUE(loaded.error.isEmpty());
        EXPECT_EQ(loaded.rules, PageRules());
    }
}

TEST(SiteEntry, ADamagedRulesFieldIsTheEntrysLoadError) {
    const struct {
        const char* field;
        const char* errorPart;
    } cases[] = {
        {"", "not a JSON object"},
        {"{\"alertOn\":\"any\"", "not a JSON object"},
        {"[]", "not a JSON object"},
        {"{\"alertOn\":\"sometimes\"}", "\"alertOn\" is \"sometimes\""},
        {"{\"ignoreLines\":[\"ok\",3]}", "\"ignoreLines\" is not a list of texts"},
        {"{\"ignoreLines\":[\"ok\",\"/(unclosed/\"]}", "\"ignoreLines\" line 2 \"/(unclosed/\""},
        {"{\"number\":{\"when\":\"outside\",\"value\":1}}", "\"number.value2\" is needed"},
        {"{\"number\":{\"value\":\"10\"}}", "\"number.value\" is not a number"},
        {"{\"number\":{\"pattern\":\"(\"}}", "\"number.pattern\""},
        {"{\"number\":{\"decimal\":\";\"}}", "\"number.decimal\""},
        {"{\"number\":7}", "\"number\" is neither null nor an object"},
    };
    const QString nine = joinTab({"u", "0", "0", "0", "True", "False", "", "True", "False"});
    for (const auto& c : cases) {
        const LoadedSiteEntry loaded =
            decodeSiteEntry(nine + QStringLiteral("\t#price\t") + QString::fromUtf8(c.field));
        EXPECT_TRUE(loaded.error.startsWith(QLatin1String("The site entry cannot be loaded: ")))
            << c.field;
        EXPECT_TRUE(loaded.error.contains(QString::fromUtf8(c.errorPart)))
            << loaded.error.toStdString();
        // The selector comes before the damaged field, so it was already read, while the rules
        // have no value. A caller can thus tell damaged rules from default ones.
        EXPECT_EQ(loaded.selector, QStringLiteral("#price"));
        EXPECT_FALSE(loaded.rules.has_value());
    }
}

TEST(RulesJson, MissingKeysTakeTheirDefaultsAndOthersAreNotRead) {
    QStringList problems;
    // An unknown key is passed over in silence, so an entry that carries more keys than are known
    // here still loads.
    EXPECT_EQ(rulesFromJson(QJsonObject{{QStringLiteral("later"), 1}}, problems), PageRules());
    // The number object names just "when". Its other members come from a default NumberRule, and
    // "rose" asks for no second number, so no problem is reported.
    const PageRules number = rulesFromJson(
        QJsonObject{{QStringLiteral("number"), QJsonObject{{QStringLiteral("when"), "rose"}}}},
        problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    NumberRule rose;
    rose.when = NumberWhen::Rose;
    EXPECT_EQ(number.number, rose);
}

namespace {

PageSchedule officeSchedule() {
    PageSchedule schedule;
    schedule.interval = CheckInterval{90, IntervalUnit::Minutes};
    schedule.activeHours = ActiveHours{0x1f, QTime(8, 0), QTime(18, 0)};
    return schedule;
}

} // namespace

TEST(SiteEntry, TheScheduleGoesInTheEleventhFieldBesideTheRules) {
    SiteOptions options;
    options.url = QStringLiteral("http://shop.test/");
    // This is the nine-field text with default rules and schedule. The cases below are compared
    // with it plus an options field.
    const QString plain = encodeSiteEntry(options);
    PageSchedule pausedOnly;
    pausedOnly.paused = true;
    PageRules added;
    added.alertOn = AlertOn::AddedLines;
    // Rules and schedule share one JSON object, and a part that equals its default adds no keys at
    // all. When both parts are written, the sorted keys interleave: alertOn stands between
    // activeHours and ignoreLines.
    const struct {
        PageRules rules;
        PageSchedule schedule;
        const char* field;
    } cases[] = {
        {PageRules(), officeSchedule(),
         R"({"activeHours":{"days":["mon","tue","wed","thu","fri"],"from":"08:00","to":"18:00"},)"
         R"("interval":{"every":90,"unit":"minutes"},"paused":false})"},
        {PageRules(), pausedOnly, R"({"activeHours":null,"interval":null,"paused":true})"},
        {added, PageSchedule(),
         R"({"alertOn":"added","ignoreLines":[],"number":null,"removeElements":[]})"},
        {added, pausedOnly,
         R"({"activeHours":null,"alertOn":"added","ignoreLines":[],"interval":null,)"
         R"("number":null,"paused":true,"removeElements":[]})"},
    };
    for (const auto& c : cases) {
        options.rules = c.rules;
        options.schedule = c.schedule;
        const QString text = encodeSiteEntry(options);
        // An entry with the default rules and schedule is the nine fields as ever.
        EXPECT_EQ(text, plain + QStringLiteral("\t\t") + QString::fromUtf8(c.field));
        // Where a case leaves one part at its default, the text has no keys for it, so the
        // comparisons below also show that a missing part reads as the default and not as unset.
        const LoadedSiteEntry loaded = decodeSiteEntry(text);
        EXPECT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();
        EXPECT_EQ(loaded.rules, c.rules) << c.field;
        EXPECT_EQ(loaded.schedule, c.schedule) << c.field;
    }
    const QString nine = joinTab({"u", "0", "0", "0", "True", "False", "", "True", "False"});
    EXPECT_EQ(decodeSiteEntry(nine).schedule, PageSchedule());

    // Asking the server whether the page changed is the default, written only when turned off.
    options.rules = PageRules();
    // Rules and schedule both go back to their defaults here, so that the field expected next
    // holds the conditional flag and nothing else.
    options.schedule = PageSchedule();
    options.conditional = false;
    EXPECT_EQ(encodeSiteEntry(options), plain + QStringLiteral("\t\t{\"conditional\":false}"));
    EXPECT_EQ(decodeSiteEntry(encodeSiteEntry(options)).conditional, false);
    // The plain text has no options field, so true comes from the default.
    EXPECT_EQ(decodeSiteEntry(plain).conditional, true);
    // The number 1 is not taken for true. The message is compared in full, and its "field 11"
    // counts from one: the options field stands after ten tabs.
    EXPECT_EQ(decodeSiteEntry(nine + QStringLiteral("\t\t{\"conditional\":1}")).error,
              QStringLiteral("The site entry cannot be loaded: in its options (field 11), "
                             "\"conditional\" is neither true nor false"));
    // The other way round: an object that holds a rule alone loads with the default schedule.
    EXPECT_EQ(decodeSiteEntry(nine + QStringLiteral("\t\t{\"alertOn\":\"added\"}")).schedule,
              PageSchedule());
}

TEST(SiteEntry, ADamagedScheduleIsTheEntrysLoadErrorNamingItsKey) {
    const QString nine = joinTab({"u", "0", "0", "0", "True", "False", "", "True", "False"});
    const struct {
        const char* field;
        const char* errorPart;
    } cases[] = {
        {R"({"interval":{"every":0,"unit":"hours"}})", "\"interval.every\""},
        {R"({"activeHours":{"from":"25:00"}})", "\"activeHours.from\" is \"25:00\""},
        {R"({"alertOn":"added","paused":"yes"})", "\"paused\" is neither true nor false"},
    };
    for (const auto& c : cases) {
        const LoadedSiteEntry loaded =
            decodeSiteEntry(nine + QStringLiteral("\t\t") + QString::fromUtf8(c.field));
        EXPECT_TRUE(loaded.error.startsWith(QLatin1String("The site entry cannot be loaded: ")))
            << c.field;
        EXPECT_TRUE(loaded.error.contains(QString::fromUtf8(c.errorPart)))
            << loaded.error.toStdString();
        // One bad key spoils the whole options field: neither schedule nor rules get a value, even
        // where the rules part could be read.
        EXPECT_FALSE(loaded.schedule.has_value());
        EXPECT_FALSE(loaded.rules.has_value());
    }
}
