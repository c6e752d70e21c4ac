#include "core/sites/sitelistmodel.h"

#include <QDateTime>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace orvedale;

TEST(SiteListModel, ShowsTheStartOfAHugeEntryAndKeepsItWhole) {
    const QString huge = QStringLiteral("http://u.test/") + QString(1 << 20, QLatin1Char('x'));
    SiteListModel model;
    model.setItems({{huge, true}, {QStringLiteral("http://v.test/"), false}});
    for (const int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole)}) {
        const QString shown = model.data(model.index(0), role).toString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("http://u.test/xxx")));
        EXPECT_LE(shown.size(), 4096);
        EXPECT_EQ(model.data(model.index(1), role).toString(), QStringLiteral("http://v.test/"));
    }
    EXPECT_EQ(model.at(0).item().text, huge);
}

namespace {

QString entryFor(const char* url) {
    SiteOptions options;
    options.url = QString::fromUtf8(url);
    return encodeSiteEntry(options);
}

const QDateTime kNoon(QDate(2026, 12, 17), QTime(12, 0));

} // namespace

TEST(SiteListModel, AnEntryRemovedTakesAllThatWasKnownOfItsPageAlong) {
    SiteListModel model;
    model.setItems({{entryFor("http://a.test/"), true}, {entryFor("http://b.test/"), true}});
    const int a = model.keyAt(0);
    model.remember(a, {QStringLiteral("seen"), std::nullopt, {}});
    model.update(a, [](WatchedPage& page) {
        noteFailedRead(page, QStringLiteral("refused"), kNoon);
        page.lastHit = kNoon;
    });
    EXPECT_EQ(model.unreadableCount(), 1);
    model.removeAt(0);
    EXPECT_FALSE(model.hasKey(a));
    EXPECT_EQ(model.unreadableCount(), 0);
    model.update(a, [](WatchedPage&) { ADD_FAILURE() << "a removed page was changed"; });
    // A new entry at the same place starts with nothing remembered.
    model.append({entryFor("http://a.test/"), true});
    const WatchedPage& again = model.at(1);
    EXPECT_FALSE(again.memory.baseline);
    EXPECT_FALSE(again.unreadable);
    EXPECT_FALSE(again.lastHit);
    EXPECT_NE(model.keyAt(1), a);
    EXPECT_EQ(model.at(0).options().url, QStringLiteral("http://b.test/"));
}

TEST(SiteListModel, KeysStayWithTheirEntriesHoweverHigh) {
    SiteListModel model;
    model.setItems({{entryFor("http://first.test/"), true}});
    for (int i = 0; i < 40000; ++i) {
        model.append({entryFor("http://passing.test/"), false});
        model.removeAt(1);
    }
    model.append({entryFor("http://late.test/"), true});
    const int late = model.keyAt(1);
    EXPECT_GT(late, 32768);
    model.remember(late, {QStringLiteral("late text"), std::nullopt, {}});
    EXPECT_EQ(model.page(late)->memory.baseline, QStringLiteral("late text"));
    EXPECT_FALSE(model.at(0).memory.baseline);
}

// The tool tip and accessible description come from the page: why it cannot be read, else when
// it last hit; only a page that cannot be read carries the warning sign.
TEST(SiteListModel, TheRemarkAndTheSignFollowThePage) {
    SiteListModel model;
    model.setProblemDecoration(QStringLiteral("warning sign"));
    model.setItems({{entryFor("http://a.test/"), true}});
    const int key = model.keyAt(0);
    std::vector<QList<int>> signalled;
    QObject::connect(&model, &SiteListModel::dataChanged,
                     [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                         signalled.push_back(roles);
                     });
    const auto remark = [&](int role) { return model.data(model.index(0), role); };
    struct Step {
        const char* what;
        std::function<void(WatchedPage&)> change;
        QString expected;
        bool sign;
    };
    const std::vector<Step> steps = {
        {"nothing known", [](WatchedPage&) {}, QString(), false},
        {"hit", [](WatchedPage& page) { page.lastHit = kNoon; },
         QStringLiteral("Last change seen at 12/17/26 12:00:00 PM"), false},
        {"failed",
         [](WatchedPage& page) { noteFailedRead(page, QStringLiteral("refused"), kNoon); },
         QStringLiteral("Could not be read since 12/17/26 12:00:00 PM: refused"), true},
        {"read again", [](WatchedPage& page) { noteGoodRead(page); },
         QStringLiteral("Last change seen at 12/17/26 12:00:00 PM"), false},
    };
    for (const Step& step : steps) {
        signalled.clear();
        const QString before = remark(Qt::ToolTipRole).toString();
        model.update(key, step.change);
        EXPECT_EQ(remark(Qt::ToolTipRole).toString(), step.expected) << step.what;
        EXPECT_EQ(remark(Qt::AccessibleDescriptionRole).toString(), step.expected) << step.what;
        EXPECT_EQ(remark(Qt::DecorationRole).isValid(), step.sign) << step.what;
        // Views repaint the entry only when what they show of it changed.
        EXPECT_EQ(signalled.size(), before == step.expected ? 0u : 1u) << step.what;
    }
    model.update(key, [](WatchedPage& page) { noteFailedRead(page, QStringLiteral("x"), kNoon); });
    model.forgetFailures();
    EXPECT_EQ(model.unreadableCount(), 0);
    EXPECT_FALSE(remark(Qt::DecorationRole).isValid());
}

// Told once after three failed passes in a row, and once when the page can be read again.
TEST(WatchedPage, AFailureSpellIsToldOnceAndItsEndOnce) {
    WatchedPage page(SiteItem{entryFor("http://a.test/"), true});
    const QDateTime later = kNoon.addSecs(60);
    EXPECT_FALSE(noteGoodRead(page)); // nothing to end
    EXPECT_FALSE(noteFailedRead(page, QStringLiteral("refused"), kNoon));
    EXPECT_FALSE(noteFailedRead(page, QStringLiteral("timed out"), later));
    EXPECT_TRUE(noteFailedRead(page, QStringLiteral("refused again"), later));
    EXPECT_FALSE(noteFailedRead(page, QStringLiteral("refused"), later));
    ASSERT_TRUE(page.unreadable);
    EXPECT_EQ(page.unreadable->since, kNoon);
    EXPECT_EQ(page.unreadable->reason, QStringLiteral("refused"));
    EXPECT_EQ(page.unreadable->failedPasses, 4);
    EXPECT_TRUE(noteGoodRead(page));
    EXPECT_FALSE(page.unreadable);
    // A blip nobody was told of ends without a word.
    EXPECT_FALSE(noteFailedRead(page, QStringLiteral("refused"), later));
    EXPECT_FALSE(noteGoodRead(page));
}

// An entry's options as the editor would hold them once its fields are set in turn.
TEST(WatchedPage, TakesItsOptionsFromTheEntryAsTheEditorSetsThem) {
    struct Case {
        const char* entry;
        bool anyChange, specificText, found, notFound;
        const char* error;
    };
    const QString padding(100, QLatin1Char(' '));
    const Case cases[] = {
        {"\t0\t0\t0\tTrue\tFalse\t\tTrue\tFalse", true, false, true, false, ""},
        {"\t0\t0\t0\tTrue\tTrue\tx\tTrue\tTrue", false, true, false, true, ""},
        {"\t0\t0\t0\tFalse\tTrue\tx\tFalse\t", false, true, false, false, ""},
        {"\t0\t0\t0\tTrue\tFalse\tx\tMaybe\tFalse", true, false, false, false, "Maybe"},
    };
    for (const Case& c : cases) {
        const WatchedPage page(SiteItem{
            QStringLiteral("http://a.test/") + padding + QString::fromUtf8(c.entry), true});
        const SiteOptions& options = page.options();
        EXPECT_EQ(options.url, QStringLiteral("http://a.test/")) << c.entry;
        EXPECT_EQ(options.notifyAnyChange, c.anyChange) << c.entry;
        EXPECT_EQ(options.notifySpecificText, c.specificText) << c.entry;
        EXPECT_EQ(options.notifyIfFound, c.found) << c.entry;
        EXPECT_EQ(options.notifyIfNotFound, c.notFound) << c.entry;
        EXPECT_EQ(page.loadError().contains(QString::fromUtf8(c.error)), true) << c.entry;
        EXPECT_EQ(page.loadError().isEmpty(), *c.error == '\0') << c.entry;
    }
}

TEST(SiteListModel, NewOptionsKeepThePageAndForgetItsTextOnlyWhenTheyShapeItAnew) {
    const struct {
        const char* what;
        std::function<void(SiteOptions&)> edit;
        bool reshaped;
    } cases[] = {
        {"url", [](SiteOptions& o) { o.url = QStringLiteral("http://a.test/fixed"); }, true},
        {"simple scan", [](SiteOptions& o) { o.simpleScan = true; }, true},
        {"remove space", [](SiteOptions& o) { o.removeSpace = true; }, true},
        {"remove returns", [](SiteOptions& o) { o.removeCarriageReturns = true; }, true},
        {"selector", [](SiteOptions& o) { o.selector = QStringLiteral("#price"); }, true},
        {"specific text",
         [](SiteOptions& o) {
             o.notifyAnyChange = false;
             o.notifySpecificText = true;
             o.scanText = QStringLiteral("sold out");
         },
         false},
        {"not found",
         [](SiteOptions& o) {
             o.notifyIfFound = false;
             o.notifyIfNotFound = true;
         },
         false},
        {"nothing", [](SiteOptions&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SiteListModel model;
        model.setItems({{entryFor("http://a.test/"), true},
                        {entryFor("http://b.test/"), false},
                        {entryFor("http://c.test/"), true}});
        const int b = model.keyAt(1);
        model.remember(b, {QStringLiteral("seen"), QStringLiteral("before"), {}});
        model.update(b, [](WatchedPage& page) {
            noteFailedRead(page, QStringLiteral("refused"), kNoon);
            page.lastHit = kNoon;
        });
        SiteOptions options = model.at(1).options();
        c.edit(options);
        int changedRow = -1;
        QObject::connect(
            &model, &SiteListModel::dataChanged,
            [&](const QModelIndex& from, const QModelIndex&) { changedRow = from.row(); });

        EXPECT_EQ(model.replaceOptions(1, options), c.reshaped);
        EXPECT_EQ(changedRow, 1);
        ASSERT_EQ(model.count(), 3);
        EXPECT_EQ(model.keyAt(1), b);
        const WatchedPage& page = model.at(1);
        EXPECT_EQ(page.item(), (SiteItem{encodeSiteEntry(options), false}));
        EXPECT_EQ(encodeSiteEntry(page.options()), encodeSiteEntry(options));
        ASSERT_TRUE(page.unreadable);
        EXPECT_EQ(page.unreadable->reason, QStringLiteral("refused"));
        EXPECT_EQ(page.lastHit, kNoon);
        EXPECT_EQ(page.memory.baseline.has_value(), !c.reshaped);
        EXPECT_EQ(page.memory.previous.has_value(), !c.reshaped);
        EXPECT_EQ(model.at(0).options().url, QStringLiteral("http://a.test/"));
        EXPECT_EQ(model.at(2).options().url, QStringLiteral("http://c.test/"));
    }
}
