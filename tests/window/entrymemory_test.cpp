// What the change test remembers belongs to an entry, not to a place in the list, and a change
// is told once.
#include "core/monitor/changetester.h"

#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QListView>
#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// Runs a real ChangeTester over pages the test makes up, so the alerts follow from its own
// comparisons.
class EntryMemory : public WindowTest {
protected:
    ChangeTester tester;
    QMap<QString, QString> pages; // what each address shows now

    void start(const QStringList& urls) {
        std::vector<std::pair<QString, bool>> sites;
        for (const QString& url : urls) {
            sites.emplace_back(url, true);
        }
        writeSites(sites);
        // The 60 in TextWhen matches the 60 seconds that pass() advances; change them together.
        writeSettings({{s("TextWhen"), s("60")}, {s("c2"), s("0")}});
        // The text is looked up at each fetch, so a test alters a site by assigning to pages. An
        // address without an entry there yields empty text.
        fetcher.onFetch = [this](int) { fetcher.text = pages.value(fetcher.calls.back().url); };
        startWindow(nullptr, &tester);
        window->show();
    }
    // On, and one whole pass.
    void pass() {
        // Clicked on every pass, because an alert switches monitoring off and the clock alone
        // would then do nothing.
        control<QRadioButton>("Option1")->click();
        clock.advanceSeconds(60);
    }
    int alerts() const { return int(notifier.bodies.size()); }
    void remove(int position) {
        auto* list = control<QListView>("List1");
        list->selectionModel()->select(list->model()->index(position, 0),
                                       QItemSelectionModel::ClearAndSelect);
        window->findChild<QAction*>(s("RmenuData"))->trigger();
    }
};

} // namespace

TEST_F(EntryMemory, RemovingAnEntryNeverMakesAnotherSiteCompareWithItsText) {
    pages = {{s("http://a.test/"), s("page A")},
             {s("http://b.test/"), s("page B")},
             {s("http://a.test/#2"), s("page A2")}};
    // Two entries of one site stay two entries.
    start({s("http://a.test/"), s("http://b.test/"), s("http://a.test/#2")});
    pass();
    remove(0);
    pass();
    pass();
    EXPECT_EQ(alerts(), 0);
    pages[s("http://b.test/")] = s("page B, new");
    pass();
    EXPECT_EQ(notifier.bodies.size(), 1);
    EXPECT_TRUE(notifier.bodies.value(0).startsWith(s("http://b.test/ Site Changed")));
}

TEST_F(EntryMemory, OnAgainAfterAnAlertDoesNotAlertTheSameChangeButAFurtherOne) {
    pages = {{s("http://a.test/"), s("price 10")}};
    start({s("http://a.test/")});
    pass();
    pages[s("http://a.test/")] = s("price 12");
    pass();
    ASSERT_EQ(alerts(), 1);
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked()); // a hit switches monitoring off
    // The page still says 12, which was remembered when it was alerted, so these two passes stay
    // silent. Only 14 differs again.
    pass();
    pass();
    EXPECT_EQ(alerts(), 1);
    pages[s("http://a.test/")] = s("price 14");
    pass();
    EXPECT_EQ(alerts(), 2);
}
