// Conditional raw reads: the server's validators sent back as it gave them, to the address they
// came from; "not modified" read as no change; the validators forgotten after a failure or an
// edit, and the page read in full at least once a day.
#include "core/history/changehistory.h"
#include "core/sites/pagevalidators.h"

#include "tests/support/testhelpers.h"
#include "tests/web/realpagestest.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

using Response = HttpTestServer::Response;

Response page(const QByteArray& body, const QByteArray& validators) {
    return {200, "text/html; charset=utf-8", body, {}, false, 0, false, validators};
}

const Response kNotModified{304, "text/html", {}, {}, false};

class ConditionalRead : public RealPagesTest {
protected:
    QByteArray asked(const char* path, int request, const char* header) const {
        return server.requests(s(path)).value(request).header(header);
    }
};

} // namespace

TEST_F(ConditionalRead, SendsTheServersValidatorsAsGivenToTheAddressTheyCameFrom) {
    struct Case {
        const char* name;
        QByteArray validators; // header lines of the first answer
        QByteArray ifNoneMatch;
        QByteArray ifModifiedSince;
    };
    const QByteArray date = "Wed, 16 Dec 2026 09:00:00 GMT";
    const Case cases[] = {
        {"etag", "ETag: \"v1\"\r\n", "\"v1\"", ""},
        {"weak", "ETag: W/\"v-1\"\r\n", "W/\"v-1\"", ""},
        {"modified", "Last-Modified: " + date + "\r\n", "", date},
        {"both", "ETag: \"v2\"\r\nLast-Modified: " + date + "\r\n", "\"v2\"", date},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = s("/") + QLatin1String(c.name);
        const QString url = server.url(path);
        server.routeInTurn(path, {page("<p>first</p>", c.validators), kNotModified});
        const RawRead first = simpleScan.read(url, {});
        EXPECT_EQ(first.text, s("<p>first</p>"));
        EXPECT_EQ(first.validators.finalUrl, url);
        const RawRead second = simpleScan.read(url, first.validators);
        EXPECT_TRUE(second.notModified);
        EXPECT_EQ(second.validators, first.validators);
        const HttpTestServer::Request& request = server.requests(path).last();
        EXPECT_EQ(request.header("If-None-Match"), c.ifNoneMatch);
        EXPECT_EQ(request.header("If-Modified-Since"), c.ifModifiedSince);
        EXPECT_TRUE(server.requests(path).first().header("If-None-Match").isEmpty());
    }

    // A new version: its validators replace the old.
    server.route(s("/new"), page("<p>second</p>", "ETag: \"v3\"\r\n"));
    const RawRead changed =
        simpleScan.read(server.url(s("/new")), {"\"v2\"", {}, server.url(s("/new"))});
    EXPECT_FALSE(changed.notModified);
    EXPECT_EQ(changed.validators.etag, QByteArray("\"v3\""));

    // Behind a redirect: the validators belong to the final address, and only it is asked.
    server.route(s("/moved"), {302, "text/html", "", server.url(s("/final")).toLatin1(), false});
    server.routeInTurn(s("/final"), {page("<p>here</p>", "ETag: \"f\"\r\n"), kNotModified});
    const RawRead behind = simpleScan.read(server.url(s("/moved")), {});
    EXPECT_EQ(behind.validators.finalUrl, server.url(s("/final")));
    EXPECT_TRUE(simpleScan.read(server.url(s("/moved")), behind.validators).notModified);
    EXPECT_TRUE(server.requests(s("/moved")).last().header("If-None-Match").isEmpty());
    EXPECT_EQ(server.requests(s("/final")).last().header("If-None-Match"), QByteArray("\"f\""));

    // "Not modified" to a request that asked nothing is a failed read.
    server.route(s("/unasked"), kNotModified);
    EXPECT_TRUE(runtimeErrorOf([&] { simpleScan.read(server.url(s("/unasked")), {}); })
                    .endsWith(s("the server answered 304 Not Modified to a request that asked no "
                                "such question")));
}

TEST_F(ConditionalRead, BrowserModeNeverSendsThem) {
    server.page(s("/shown"), "<p>rendered</p>");
    SiteOptions options;
    options.url = server.url(s("/shown"));
    const FetchResult read =
        retrieval.fetch(options, {"\"v1\"", "Wed, 16 Dec 2026 09:00:00 GMT", options.url});
    EXPECT_EQ(read.text, s("rendered"));
    EXPECT_FALSE(read.notModified);
    EXPECT_TRUE(asked("/shown", 0, "If-None-Match").isEmpty());
    EXPECT_TRUE(asked("/shown", 0, "If-Modified-Since").isEmpty());
}

// Through the window: an unchanged page costs a 304 a pass and adds nothing to the history; a
// failure, an edit and a day each bring a full read.
TEST_F(ConditionalRead, TheWindowAsksUntilAFailureAnEditOrADay) {
    SiteOptions options;
    options.url = server.url(s("/page"));
    options.simpleScan = true;
    writeSiteFile(encodeSiteFile({{encodeSiteEntry(options), true}}));
    writeSettings({{s("TextWhen"), s("60")}, {s("c2"), s("0")}, {s("KeepWatching"), s("1")}});
    const Response full = page("<p>price 10</p>", "ETag: \"p10\"\r\n");
    server.routeInTurn(s("/page"),
                       {full, kNotModified, kNotModified, {500, "text/html", "x"}, full});
    server.route(s("/page"), kNotModified);
    startWindow(&retrieval, &tester);
    window->show();
    control<QRadioButton>("Option1")->click();
    const auto pass = [this] { clock.advanceSeconds(62); };
    const auto lastAsked = [this] {
        return server.requests(s("/page")).last().header("If-None-Match");
    };
    pass();
    ASSERT_EQ(server.hits(s("/page")), 1);
    for (const QByteArray expected : {"\"p10\"", "\"p10\"", "\"p10\"", "", "\"p10\""}) {
        pass(); // 304, 304, 500 (forgotten), in full, 304
        EXPECT_EQ(lastAsked(), expected) << server.hits(s("/page"));
    }
    EXPECT_EQ(server.hits(s("/page")), 6);
    EXPECT_TRUE(control<QLabel>("Label44")->text().endsWith(s(", not modified")))
        << control<QLabel>("Label44")->text().toStdString();
    const std::optional<QVector<HistoryRow>> rows = history.rows();
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->isEmpty());

    // A day after the latest full read, in full whatever the server would say.
    const int before = server.hits(s("/page"));
    clock.advanceSeconds(24 * 3600);
    int fullReads = 0;
    for (const HttpTestServer::Request& request : server.requests(s("/page")).mid(before)) {
        fullReads += request.header("If-None-Match").isEmpty();
    }
    EXPECT_EQ(fullReads, 1);

    // An edit of the page's options: read in full.
    SiteOptions edited = window->watcher().sites().at(0).options();
    edited.removeSpace = true;
    window->setPageOptionsAsk([&edited](const WatchedPage&) { return edited; });
    auto* list = control<QListView>("List1");
    list->setCurrentIndex(list->model()->index(0, 0));
    control<QPushButton>("CommandPageOptions")->click();
    EXPECT_TRUE(window->watcher().sites().at(0).options().removeSpace);
    pass();
    EXPECT_TRUE(lastAsked().isEmpty());
}
