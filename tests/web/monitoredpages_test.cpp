// The whole check of a pass with real parts: pages served on 127.0.0.1, read by the browser
// engine or raw, normalised and tested, with hits reaching the alert step.
#include "tests/support/testhelpers.h"
#include "tests/web/realpagestest.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// Options not set here keep their defaults. The tests lean on that: a page made by this function
// alerts on any change until notifyAnyChange is switched off, as the tests for a specific text do.
SiteOptions site(const QString& url, bool simpleScan) {
    SiteOptions options;
    options.url = url;
    options.simpleScan = simpleScan;
    return options;
}

// A test serves its pages, calls startWith and then pass, changes what is served and calls pass
// again. The server, the notifier, the messages and the fake clock belong to the fixture, so they
// outlive the window and go on counting when a test starts a second one.
class MonitoredPages : public RealPagesTest {
protected:
    // The pages each alert named, in order.
    QStringList alertedUrls() const {
        // An alert's text begins with the page's address followed by a space, so the part before
        // the first space is the address. Bodies pile up over the passes of a test, and so does
        // this list.
        QStringList urls;
        for (const QString& body : notifier.bodies) {
            urls << body.section(QLatin1Char(' '), 0, 0);
        }
        return urls;
    }

    // Without a pageFetcher of its own a test gets the fixture's retrieval, which reads in either
    // mode. The order of the sites is the order of the file, so baseline(0) belongs to the first
    // one.
    void startWith(const std::vector<SiteOptions>& sites, PageFetcher* pageFetcher = nullptr) {
        QVector<SiteItem> items;
        for (const SiteOptions& options : sites) {
            items.append({encodeSiteEntry(options), true});
        }
        // Both files are written before the window starts, because it starts from what they hold.
        writeSiteFile(encodeSiteFile(items));
        // TextWhen is 60 to match the 60 seconds that pass() runs the clock; a longer wait here
        // would leave pass() without a read.
        writeSettings({{s("TextWhen"), s("60")}, {s("c2"), s("0")}});
        startWindow(pageFetcher ? pageFetcher : &retrieval, &tester);
    }
    // Switches on, and runs the clock until the first pass has ended.
    void pass() {
        control<QRadioButton>("Option1")->click();
        clock.advanceSeconds(60);
    }
};

} // namespace

// The raw page alerts on any change, the rendered one only when its text holds "In stock". The
// first pass sets the baselines and alerts nothing, the second finds the text, and the third sees
// only the raw page change in a way that counts, since "Out of stock" does not contain "In stock".
TEST_F(MonitoredPages, HitsWhereThePagesSayInBothModes) {
    server.page(s("/raw"), "<p>version 1</p>");
    server.page(s("/rendered"), "<p>Out of stock</p>");
    SiteOptions stock = site(server.url(s("/rendered")), false);
    stock.notifyAnyChange = false;
    stock.notifySpecificText = true;
    stock.scanText = s("In stock");
    startWith({site(server.url(s("/raw")), true), stock});

    pass();
    EXPECT_TRUE(alertedUrls().isEmpty());
    ASSERT_NE(baseline(0), nullptr);
    // A raw read keeps the markup as served, so the tags are part of what is compared.
    EXPECT_EQ(*baseline(0), s("<p>version 1</p>"));

    server.page(s("/rendered"), "<p>Now <b>In stock</b></p>");
    pass();
    EXPECT_EQ(alertedUrls(), QStringList{server.url(s("/rendered"))});

    server.page(s("/raw"), "<p>version 2</p>");
    server.page(s("/rendered"), "<p>Out of stock</p>");
    pass();
    // The first address is still the alert of the second pass; only the second one is new.
    EXPECT_EQ(alertedUrls(), (QStringList{server.url(s("/rendered")), server.url(s("/raw"))}));
    EXPECT_TRUE(messages.shown.empty());
}

// The filters work on the text before it is compared and stored. "a b" is kept as "ab", and "a
// b" gives "ab" again, so nothing has changed. For the other page only the carriage return goes:
// "\r\n" becomes "\n", which equals the later page served with a bare "\n".
TEST_F(MonitoredPages, FiltersHideChangesOfSpacesAndCarriageReturns) {
    server.page(s("/spaces"), "<p>a b</p>");
    server.page(s("/breaks"), "line one\r\nline two");
    SiteOptions spaces = site(server.url(s("/spaces")), false);
    spaces.removeSpace = true;
    SiteOptions breaks = site(server.url(s("/breaks")), true);
    breaks.removeCarriageReturns = true;
    startWith({spaces, breaks});

    pass();
    EXPECT_EQ(*baseline(0), s("ab"));
    EXPECT_EQ(*baseline(1), s("line one\nline two"));

    server.page(s("/spaces"), "<p>a   b</p>");
    server.page(s("/breaks"), "line one\nline two");
    pass();
    EXPECT_TRUE(alertedUrls().isEmpty());

    // "a c" is filtered to "ac", which differs from "ab": the filter hides spaces, not letters.
    server.page(s("/spaces"), "<p>a c</p>");
    pass();
    EXPECT_EQ(alertedUrls(), QStringList{server.url(s("/spaces"))});
}

// No page is served at this path and KeepWatching is not set, so the failure shows one box and
// stops the timer. The button stays checked all the same, so it does not tell whether passes still
// run.
TEST_F(MonitoredPages, AFailedTransferHaltsMonitoringWithTheFetchStatement) {
    startWith({site(server.url(s("/nowhere")), true)});
    pass();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.endsWith(s("\r\n140")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(window->watcher().cycle().isTimerEnabled());
}

TEST_F(MonitoredPages, APageThatNeedsTooMuchMemoryHaltsMonitoringWithTheFetchStatement) {
    // The third value is the memory bound in bytes: 400 shifted left by 20 is 419430400, the 400
    // MiB that the message names.
    BrowserFetcher lean{browser, {27, 30, qint64(400) << 20, 100}};
    PageRetrieval leanRetrieval{lean, simpleScan};
    // The script never ends by itself. Each array holds 1048576 numbers, about 8 MiB at 8 bytes
    // each, so some fifty of them reach the bound; kept refers to them all, so none can be
    // collected as garbage.
    server.page(s("/hog"),
                "<script>var kept = []; for (;;) kept.push(new Array(1 << 20).fill(1.5));"
                "</script>");
    startWith({site(server.url(s("/hog")), false)}, &leanRetrieval);
    pass();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              server.url(s("/hog")) +
                  s(" could not be read: the page needed more than 400 MiB of memory\r\n140"));
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(window->watcher().cycle().isTimerEnabled());
}

// Four failing passes must give one message, and the first good read one more. Each mode has a
// path of its own and starts with a new window and an empty list of bodies, so nothing told in the
// first round counts in the second.
TEST_F(MonitoredPages, KeepingWatchingAPageThatFailsThenServesIsToldOnceEachWayInBothModes) {
    for (const bool simpleScan : {true, false}) {
        const QString path = simpleScan ? s("/raw-flaky") : s("/rendered-flaky");
        server.route(path, {503, "text/html", "", {}, false});
        window.reset();
        notifier.bodies.clear();
        // startWith writes other settings after this one, and the test needs KeepWatching to stay
        // as set here.
        writeSettings({{s("KeepWatching"), s("1")}});
        startWith({site(server.url(path), simpleScan)});
        for (int failing = 0; failing < 4; ++failing) {
            pass();
        }
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
        ASSERT_EQ(notifier.bodies.size(), 1) << simpleScan;
        EXPECT_TRUE(notifier.bodies[0].startsWith(server.url(path) + s(" could not be read since")))
            << notifier.bodies[0].toStdString();
        server.page(path, "<p>back</p>");
        pass();
        // value(1) gives an empty string when there is no second body, so a missing message fails
        // the comparison instead of reading past the end.
        EXPECT_EQ(notifier.bodies.value(1), server.url(path) + s(" can be read again"));
        EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    }
}

// A page no read of its kind can judge (frames read raw, a selector that selects nothing, a
// text to scan for left empty) stops the pass behind a box; keeping watching, it counts as a
// page that cannot be read and the pages after it are read at every pass.
TEST_F(MonitoredPages, KeepingWatchingAPageThatCannotBeJudgedHoldsUpNoOtherPage) {
    // Read raw, the noframes sentence is part of the text; that is the page the simple scan
    // message is about.
    server.page(s("/frames"),
                "<frameset><noframes>Viewing this page requires a browser capable of displaying "
                "frames</noframes></frameset>");
    server.page(s("/plain"), "<p>nothing selected here</p>");
    server.page(s("/next"), "<p>the next page</p>");
    SiteOptions frames = site(server.url(s("/frames")), true);
    SiteOptions unselected = site(server.url(s("/plain")), false);
    unselected.selector = s("#price");
    SiteOptions noText = site(server.url(s("/plain")), true);
    noText.notifyAnyChange = false;
    noText.notifySpecificText = true;
    struct Case {
        // The page that cannot be judged is put ahead of /next, so a pass that stops at it leaves
        // /next unread.
        SiteOptions first;
        QString message;
    };
    const Case cases[] = {
        {frames, s("Sorry, The simple scan option does not work pages that have frames")},
        {unselected, s("#price")},
        {noText, s("You should enter some text to scan for")},
    };
    // Three cases, each without and with KeepWatching, make six runs on one server. Its count of
    // hits runs on through them, so each run compares with the count taken before it.
    for (const Case& c : cases) {
        for (const bool keepWatching : {false, true}) {
            const std::string label = c.message.toStdString() + (keepWatching ? " kept" : "");
            window.reset();
            messages.shown.clear();
            notifier.bodies.clear();
            const int before = server.hits(s("/next"));
            // The setting is written as 0 too, so that a run does not inherit the 1 of the case
            // before.
            writeSettings({{s("KeepWatching"), keepWatching ? s("1") : s("0")}});
            startWith({c.first, site(server.url(s("/next")), true)});
            // Boxes shown while starting are dropped; only those of the passes are judged.
            messages.shown.clear();
            for (int passes = 0; passes < 3; ++passes) {
                pass();
            }
            if (!keepWatching) {
                ASSERT_FALSE(messages.shown.empty()) << label;
                EXPECT_TRUE(messages.shown[0].text.contains(c.message))
                    << messages.shown[0].text.toStdString();
                EXPECT_EQ(server.hits(s("/next")), before) << label;
                continue;
            }
            EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
            // Three passes, three reads: the page ahead of it held up none of them.
            EXPECT_EQ(server.hits(s("/next")), before + 3) << label;
            ASSERT_EQ(notifier.bodies.size(), 1) << label;
            EXPECT_TRUE(notifier.bodies[0].contains(c.message)) << notifier.bodies[0].toStdString();
            // The failing page is marked as unreadable in the list as well as reported.
            EXPECT_NE(
                window->watcher().sites().page(window->watcher().sites().keyAt(0))->unreadable,
                std::nullopt);
        }
    }
}
