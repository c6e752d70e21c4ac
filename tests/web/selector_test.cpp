// Watching part of a page: a CSS selector picks the elements whose text is read.
#include "tests/support/testhelpers.h"
#include "tests/web/realpagestest.h"

#include <QListView>
#include <QPushButton>
#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// The advert and the clock lie outside both #price and .stock, so a test can change them without
// touching the selected text. The price comes before the stock line in the document, which the
// test of joining relies on.
QByteArray shop(const char* price, const char* advert, const char* clock) {
    return QByteArray("<html><body><div class=\"advert\">") + advert +
           "</div><h1>Widget</h1><p>Price: <span id=\"price\">" + price +
           "</span></p><p class=\"stock\">In stock</p><footer>Page made at " + clock +
           "</footer></body></html>";
}

class WatchedPart : public RealPagesTest {
protected:
    void startWith(const QString& selector, const PageRules& rules = {}) {
        SiteOptions options;
        options.url = server.url(s("/item"));
        options.selector = selector;
        options.rules = rules;
        writeSiteFile(encodeSiteFile({{encodeSiteEntry(options), true}}));
        writeSettings({{s("TextWhen"), s("60")}, {s("c2"), s("0")}});
        startWindow(&retrieval, &tester);
    }
    void pass() {
        control<QRadioButton>("Option1")->click();
        clock.advanceSeconds(60);
    }
    // Counts whatever the notifier was given, not only changes, so a count of 0 means it stayed
    // silent.
    int alerts() const { return int(notifier.bodies.size()); }
};

} // namespace

// The second page changes the advert and the clock but not the price, and must stay silent. The
// third changes the price too, and its alert names only £10 and £12.
TEST_F(WatchedPart, OnlyAChangeOfTheSelectedPriceIsAHit) {
    server.page(s("/item"), shop("£10", "Buy shoes", "10:00"));
    startWith(s("#price"));
    pass();
    ASSERT_NE(baseline(0), nullptr);
    EXPECT_EQ(*baseline(0), s("£10"));

    server.page(s("/item"), shop("£10", "Buy hats", "10:05"));
    pass();
    EXPECT_EQ(alerts(), 0);

    server.page(s("/item"), shop("£12", "Buy coats", "10:10"));
    pass();
    EXPECT_EQ(alerts(), 1);
    EXPECT_TRUE(notifier.bodies[0].endsWith(s("£10 → £12"))) << notifier.bodies[0].toStdString();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WatchedPart, SeveralElementsAreJoinedInDocumentOrder) {
    server.page(s("/item"), shop("£10", "Buy shoes", "10:00"));
    startWith(s(".stock, #price")); // listed in the other order
    pass();
    ASSERT_NE(baseline(0), nullptr);
    // The price comes first although the selector lists .stock first; the texts are joined with a
    // carriage return and line feed.
    EXPECT_EQ(*baseline(0), s("£10\r\nIn stock"));
}

TEST_F(WatchedPart, NoMatchOrInvalidCssEndsThePassWithAMessage) {
    server.page(s("/item"), shop("£10", "Buy shoes", "10:00"));
    // Long, but under the bound: the engine sees it, the message shows its start.
    const std::string longSelector = QString(s("p[")).repeated(2000).toStdString();
    // The table holds only pointers, so longSelector is a named string that lives as long as the
    // table. At 4000 characters it would swamp the box if it were shown whole.
    const struct {
        const char* selector;
        const char* message;
    } cases[] = {
        {"#cost", "Nothing on %1 matches the selector #cost"},
        {"p[", "The selector p[ is not valid: "},
        {longSelector.c_str(), "The selector p[p[p[p[p[p["},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        messages.shown.clear();
        window.reset();
        startWith(s(c.selector));
        // Only boxes raised by the pass are counted, not those shown while starting.
        messages.shown.clear();
        pass();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.startsWith(
            s(c.message).replace(s("%1"), server.url(s("/item")))))
            << messages.shown[0].text.toStdString();
        EXPECT_LT(messages.shown[0].text.size(), 500);
        EXPECT_EQ(baseline(0), nullptr);                         // nothing was tested
        // Unlike a failed transfer, which stops the timer, a selector that cannot be used leaves
        // it running.
        EXPECT_TRUE(window->watcher().cycle().isTimerEnabled()); // monitoring goes on
    }
}

// Both the advert and the clock follow the minute: 1 gives "Advert 7" and "Updated 10:11". Adding
// 10 keeps the clock at two digits for the minutes used here.
QByteArray noisyShop(const char* price, int minute) {
    return QByteArray("<html><body><div class=\"ad\">Advert ") + QByteArray::number(minute * 7) +
           "</div><h1>Camera Shop</h1><p>Updated 10:" + QByteArray::number(minute + 10) +
           "</p><p>Price: " + price + "</p></body></html>";
}

// Two kinds of noise are handled in two ways: removeElements takes the advert out before the text
// is stored, while ignoreLines keeps the clock line but does not let it raise an alert.
TEST_F(WatchedPart, AClockLineAndAnAdvertRaiseNoAlarmARealChangeDoes) {
    server.page(s("/item"), noisyShop("£10", 0));
    PageRules rules;
    rules.removeElements = {s(".ad")};
    rules.ignoreLines = {s("Updated")};
    startWith({}, rules);
    // Each round reads first and serves the next page afterwards, so the passes read minutes 0, 1
    // and 2. The page of minute 3 is replaced before it is read.
    for (int minute = 1; minute <= 3; ++minute) {
        pass();
        server.page(s("/item"), noisyShop("£10", minute));
    }
    EXPECT_EQ(alerts(), 0);
    ASSERT_NE(baseline(0), nullptr);
    // The advert never reaches the text; the ignored line is kept, for the history.
    EXPECT_FALSE(baseline(0)->contains(s("Advert"))) << baseline(0)->toStdString();
    // 10:12 is minute 2, the last one read: the baseline moves on even when only an ignored line
    // has changed.
    EXPECT_TRUE(baseline(0)->contains(s("Updated 10:12")));

    server.page(s("/item"), noisyShop("£12", 4));
    pass();
    ASSERT_EQ(alerts(), 1);
    EXPECT_TRUE(notifier.bodies[0].endsWith(s("£10 → £12"))) << notifier.bodies[0].toStdString();
    // The last argument asks for the rows of the alerts' list only; without it the passes that did
    // not alert are listed too.
    const std::optional<QVector<HistoryRow>> alerted = history.rows({}, -1, true);
    ASSERT_TRUE(alerted);
    ASSERT_EQ(alerted->size(), 1);
    EXPECT_EQ(alerted->first().summary, s("£10 → £12"));
    // The clock's passes are kept, each with its reason, out of the alerts' list.
    const std::optional<QVector<HistoryRow>> all = history.rows();
    // The first read makes no row. The two clock changes, 10:10 to 10:11 and 10:11 to 10:12, and
    // the price alert make three, newest first, so last() is the oldest.
    ASSERT_EQ(all->size(), 3);
    EXPECT_EQ(all->last().summary, s("Not alerted, ignored lines only: 10:10 → 10:11"));

    // The address fixed in place: the page keeps its history and takes a new baseline.
    SiteOptions fixed = window->watcher().sites().at(0).options();
    fixed.url = server.url(s("/item-fixed"));
    server.page(s("/item-fixed"), noisyShop("£9", 5));
    // The function stands in for the options dialog and hands back the edited copy, which still
    // carries the rules.
    window->setPageOptionsAsk([&fixed](const WatchedPage&) { return fixed; });
    control<QListView>("List1")->setCurrentIndex(control<QListView>("List1")->model()->index(0, 0));
    control<QPushButton>("CommandPageOptions")->click();
    pass();
    // £9 is not compared with the £12 of the old address, so the count stays at 1.
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(window->watcher().sites().at(0).options().rules, rules);
    const std::optional<QVector<HistoryRow>> after = history.rows({}, -1, true);
    // The change of options is a row in the alerts' list too, above the older price alert, though
    // it notified no one.
    ASSERT_EQ(after->size(), 2);
    EXPECT_EQ(after->first().summary, s("Options changed"));
    EXPECT_EQ(after->last().summary, s("£10 → £12"));
}
