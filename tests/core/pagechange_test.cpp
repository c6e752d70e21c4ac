#include "core/changes/pagechange.h"

#include <gtest/gtest.h>

using namespace orvedale;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

SiteOptions scanFor(const char* text) {
    SiteOptions options;
    options.notifyAnyChange = false;
    options.notifySpecificText = true;
    options.scanText = s(text);
    return options;
}

} // namespace

TEST(PageChange, TellsEveryChangeTheCountsAndWhereAScanTextStands) {
    struct Case {
        const char* name;
        std::optional<QString> original;
        const char* changed;
        SiteOptions options;
        const char* counts;
        const char* first;
    };
    const Case cases[] = {
        {"a price",
         s("Widget\r\nPrice: £10 today"),
         "Widget\r\nPrice: £12 today",
         {},
         "1 change: 1 word added, 1 removed",
         "£10 → £12"},
        {"two changes, both named in page order",
         s("Offer of week 1\r\nPrice 149.00"),
         "Offer of week 2\r\nPrice 119.00",
         {},
         "2 changes: 2 words added, 2 removed",
         "1 → 2; 149.00 → 119.00"},
        {"changes far apart, in hunks of their own",
         s("a 1 b c d e f g h i j k l m n o 2"),
         "a 9 b c d e f g h i j k l m n o removed",
         {},
         "2 changes: 2 words added, 2 removed",
         "1 → 9; 2 → removed"},
        {"words added",
         s("Sold out"),
         "Sold out\r\nBack on Monday",
         {},
         "1 change: 3 words added, 0 removed",
         "added: Back on Monday"},
        {"words removed",
         s("In stock - 3 left"),
         "In stock",
         {},
         "1 change: 0 words added, 3 removed",
         "removed: - 3 left"},
        {"found with no earlier text", std::nullopt, "Now the ticket sale is open for all",
         scanFor("sale is open"), "The text \"sale is open\" is on the page",
         "found: Now the ticket sale is open for all"},
        {"missing with no earlier text", std::nullopt, "Sold out", scanFor("In stock"),
         "The text \"In stock\" is not on the page", "missing: In stock"},
        {"missing and unchanged since the last check", s("Sold out"), "Sold out",
         scanFor("In stock"), "The text \"In stock\" is not on the page", "missing: In stock"},
        {"blanks alone, with Remove Space: the texts judged are equal",
         s("ab"),
         "ab",
         {},
         "No change in the text",
         "No change in the text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageChange change = describeHit({c.original, s(c.changed)}, c.options);
        EXPECT_EQ(changeCounts(change), s(c.counts));
        EXPECT_EQ(changeSummary(change), s(c.first));
    }
}

TEST(PageChange, TheNotificationLineIsCutAt200Characters) {
    const QString added = QString(500, QLatin1Char('x'));
    const QString line = changeSummary(describeHit({s("a"), s("a ") + added}, {}));
    EXPECT_EQ(line.size(), 200);
    EXPECT_TRUE(line.startsWith(s("added: xxx")));
    EXPECT_TRUE(line.endsWith(s("…")));
}

TEST(PageChange, TheMailHasALinePerHunkAndIsCutAt2000Characters) {
    EXPECT_EQ(mailChanges(describeHit({s("Price: £10 today"), s("Price: £12 today")}, {})),
              s("- £10\r\n+ £12"));

    // 300 changes far apart: too many for 2,000 characters.
    QString before;
    QString after;
    for (int i = 0; i < 300; ++i) {
        before += QStringLiteral("old%1 a b c d e f g h i j\r\n").arg(i);
        after += QStringLiteral("new%1 a b c d e f g h i j\r\n").arg(i);
    }
    const QString mail = mailChanges(describeHit({before, after}, {}));
    EXPECT_LE(mail.size(), 2000);
    const QStringList lines = mail.split(s("\r\n"));
    EXPECT_EQ(lines.at(0), s("- old0"));
    EXPECT_EQ(lines.at(1), s("+ new0"));
    const int shown = int(lines.size() - 1) / 2;
    EXPECT_EQ(lines.last(), QStringLiteral("… and %1 more changes").arg(300 - shown));

    // One change longer than the whole mail: its start, cut.
    const QString huge = mailChanges(describeHit({s("a"), s("a ") + QString(5000, u'y')}, {}));
    EXPECT_EQ(huge.size(), 2000);
    EXPECT_TRUE(huge.startsWith(s("+ yyy")));
}

TEST(PageChange, ASummaryOfManyChangesEndsWhereTheLineIsFull) {
    QString before;
    QString after;
    for (int i = 0; i < 100; ++i) {
        before += QStringLiteral("item %1 costs 10\n").arg(i);
        after += QStringLiteral("item %1 costs 12\n").arg(i);
    }
    const QString line = changeSummary(describeHit({before, after}, {}));
    EXPECT_EQ(line.size(), 200);
    EXPECT_TRUE(line.startsWith(s("10 → 12; 10 → 12; ")));
    EXPECT_TRUE(line.endsWith(s("…")));
}
