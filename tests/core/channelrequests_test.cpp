// Each channel's settings as the file keeps them, and the requests they make.
#include "core/channels/channelrequests.h"

#include "core/channels/ntfypublish.h"
#include "tests/core/serveddelivery.h"
#include "tests/support/httptestserver.h"
#include "tests/support/testhelpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// The time is fixed, so two calls give equal events, and a body made from one can be compared with
// a request made from another.
ChannelEvent anEvent() {
    SiteOptions page;
    page.url = s("https://shop.example/item");
    ChannelEvent event = changeEvent(page, QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC), {});
    event.added = {s("£119")};
    event.summary = s("£149 → £119");
    return event;
}

// A request maker answers with a request or with the text of a problem. A problem fails the test
// with that text, and an empty request is returned so that the later checks can still run.
HttpRequest made(const std::variant<HttpRequest, QString>& result) {
    const QString* problem = std::get_if<QString>(&result);
    EXPECT_EQ(problem, nullptr) << (problem ? problem->toStdString() : std::string());
    return problem ? HttpRequest() : std::get<HttpRequest>(result);
}

} // namespace

TEST(ChannelSettings, AFileWrittenByHandWorksAsIfTypedInTheWindow) {
    QTemporaryDir dir;
    const QString path = dir.filePath(s("Orvedale 2.1.conf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header lines are kept as one quoted value in which the two characters \n stand for a
    // line break; reading turns them into a real one.
    file.write("[Opt]\nNtfyOn=1\nNtfyTopic=orders\nNtfyAuth=Token\nNtfyEvents=change, readable\n"
               "WebhookOn=1\nWebhookUrl=http://10.0.0.2/hook\nWebhookMethod=put\n"
               "WebhookHeaders=\"X-A: 1\\nX-B: 2\"\nCommandOn=0\nCommandLine=notify-send hi\n"
               "CommandEvents=\n");
    // Closing writes out what is still buffered, so the store opened next finds the whole file.
    file.close();
    SettingsStore settings(path);
    const ChannelSettings read = readChannelSettings(settings);
    EXPECT_TRUE(read.ntfy.on);
    // The file names no server, so the default is used.
    EXPECT_EQ(read.ntfy.server, s("https://ntfy.sh"));
    EXPECT_EQ(read.ntfy.topic, s("orders"));
    EXPECT_EQ(read.ntfy.auth, NtfyAuth::Token);
    EXPECT_TRUE(receives(read.ntfy.events, ChannelEventKind::Readable));
    EXPECT_FALSE(receives(read.ntfy.events, ChannelEventKind::Unreadable));
    // The method was written in small letters and is read in capitals.
    EXPECT_EQ(read.webhook.method, s("PUT"));
    EXPECT_EQ(read.webhook.headers, s("X-A: 1\nX-B: 2"));
    EXPECT_EQ(read.webhook.events, kEveryEvent); // not named: all three
    EXPECT_FALSE(read.command.on);
    // A key that is there but empty means no events, unlike a missing key, which means all of
    // them. A test event is received even so, as the next check shows.
    EXPECT_EQ(read.command.events, 0u);
    EXPECT_TRUE(receives(read.command.events, ChannelEventKind::Test));

    ChannelSettings changed = read;
    changed.ntfy.auth = NtfyAuth::Password;
    changed.ntfy.user = s("ann");
    changed.webhook.body = s("{\"text\": \"{{summary}}\"}\n");
    changed.command.events = parseEventChoice(s("unreadable"));
    writeChannelSettings(settings, changed);
    // A second store on the same path reads the values anew, so they must have come through the
    // file. The body's quotes and its final line break have to survive that as well.
    const ChannelSettings again = readChannelSettings(SettingsStore(path));
    EXPECT_EQ(again.ntfy.auth, NtfyAuth::Password);
    EXPECT_EQ(again.ntfy.user, s("ann"));
    EXPECT_EQ(again.webhook.body, changed.webhook.body);
    EXPECT_EQ(eventChoiceText(again.command.events), s("unreadable"));
    // The choice is written back in one form: the space after the comma in the file is gone.
    EXPECT_EQ(eventChoiceText(again.ntfy.events), s("change,readable"));
}

TEST(ChannelRequests, NtfyIsPublishedWithEachAuthentication) {
    const struct {
        NtfyAuth auth;
        const char* secret;
        QByteArray authorization;
    } cases[] = {
        {NtfyAuth::None, "", {}},
        {NtfyAuth::Token, "tk_abc", "Bearer tk_abc"},
        {NtfyAuth::Password, "pw", QByteArray("Basic ") + QByteArray("ann:pw").toBase64()},
    };
    for (const auto& c : cases) {
        // A new server for each case, so the first request it holds is the one under test.
        HttpTestServer server;
        server.route(s("/"), {200, "application/json", "{\"id\":\"x\"}"});
        NtfySettings ntfy;
        ntfy.server = server.url(s("/"));
        ntfy.topic = s("orders");
        ntfy.auth = c.auth;
        ntfy.user = s("ann");
        // The secret is handed over beside the settings and is not a part of them.
        const HttpRequest request = made(ntfyRequest(ntfy, s(c.secret), anEvent()));
        EXPECT_TRUE(deliverServed(request).delivered);
        ASSERT_EQ(server.requests(s("/")).size(), 1);
        const HttpTestServer::Request& arrived = server.requests(s("/")).first();
        EXPECT_EQ(arrived.method, QByteArray("POST"));
        EXPECT_EQ(arrived.header("Content-Type"), QByteArray("application/json"));
        // The user name is set in all three cases but counts only with a password, where "ann:pw"
        // is sent in Base64. Without authentication the header is expected to be empty.
        EXPECT_EQ(arrived.header("Authorization"), c.authorization) << int(c.auth);
        EXPECT_EQ(arrived.body, ntfyPublishJson(anEvent(), s("orders")));
    }
    NtfySettings missing;
    missing.auth = NtfyAuth::Token;
    missing.topic = s("t");
    // A topic is set, so what is missing here is the token: the answer is a problem to show, not a
    // request without authorization.
    EXPECT_TRUE(std::holds_alternative<QString>(ntfyRequest(missing, {}, anEvent())));
    EXPECT_TRUE(std::holds_alternative<QString>(ntfyRequest(NtfySettings{}, {}, anEvent())));
}

TEST(ChannelRequests, AWebHookSendsTheDocumentedJsonOrItsTemplate) {
    WebhookSettings hook;
    hook.url = s("http://127.0.0.1:9/hook");
    // The empty lines after the header must not turn into headers of their own.
    hook.headers = s("X-Token: abc\n\n");
    const HttpRequest plain = made(webhookRequest(hook, {}, anEvent()));
    EXPECT_EQ(plain.method, QByteArray("POST"));
    // With no template the body is the documented JSON, and its content type is put before the
    // user's own headers.
    EXPECT_EQ(plain.headers, (QList<QByteArray>{"Content-Type: application/json", "X-Token: abc"}));
    EXPECT_EQ(plain.body, eventJson(anEvent()));

    // This template is not JSON, so the content type changes to plain text and the values go in
    // unescaped.
    hook.body = s("{{url}}: {{summary}}");
    hook.method = s("PUT");
    const HttpRequest text = made(webhookRequest(hook, {}, anEvent()));
    EXPECT_EQ(text.method, QByteArray("PUT"));
    EXPECT_EQ(text.headers.first(), QByteArray("Content-Type: text/plain; charset=utf-8"));
    EXPECT_EQ(text.body, QByteArray("https://shop.example/item: £149 → £119"));

    hook.headers = s("Content-Type: application/json");
    hook.body = s("\"{{summary}}\"");
    const HttpRequest own = made(webhookRequest(hook, {}, anEvent()));
    // A content type among the user's headers replaces the automatic one; the request must not
    // carry two.
    EXPECT_EQ(own.headers, (QList<QByteArray>{"Content-Type: application/json"}));

    // Refused in turn: a line without a colon, a space inside a header's name, a carriage return
    // in the value, and another control character. One bad line is enough to stop the whole
    // request.
    for (const char* bad : {"no colon here", "Bad Name: x", "X: a\rInjected: b", "X: \x01"}) {
        hook.headers = s(bad);
        EXPECT_TRUE(std::holds_alternative<QString>(webhookRequest(hook, {}, anEvent()))) << bad;
    }
}

TEST(ChannelRequests, AWebHooksSecretHeaderValueComesFromTheKeyringNotTheSettings) {
    WebhookSettings hook;
    hook.url = s("https://hooks.example/x");
    hook.headers = s("Authorization: Bearer {{secret}}\nX-Plain: 1");
    // The settings hold only the {{secret}} placeholder; the value is put in when the request is
    // made, and headers without the placeholder stay as they are.
    const HttpRequest request = made(webhookRequest(hook, s("tk_42"), anEvent()));
    EXPECT_TRUE(request.headers.contains("Authorization: Bearer tk_42"));
    EXPECT_TRUE(request.headers.contains("X-Plain: 1"));
    // An empty secret would send a header with no credential in it, and one with a line break
    // would start a second header line, so both give a problem instead of a request.
    for (const char* secret : {"", "a\r\nInjected: b"}) {
        EXPECT_TRUE(std::holds_alternative<QString>(webhookRequest(hook, s(secret), anEvent())))
            << secret;
    }
}
