// What each channel is sent: the web hook's JSON, ntfy's publish form and filled templates.
#include "core/channels/ntfypublish.h"
#include "core/channels/webhooktemplate.h"

#include "tests/support/testhelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// Fixed and in UTC, so the time written into the payloads can be compared as text.
const QDateTime kAt = QDateTime(QDate(2026, 12, 17), QTime(9, 30, 5), Qt::UTC);

SiteOptions pageAt(const char* url) {
    SiteOptions page;
    page.url = s(url);
    return page;
}

// Bodies are compared as parsed objects, so the order of keys and the spacing do not matter.
// Broken JSON is reported here and comes back as an empty object, which then fails the caller's
// checks too.
QJsonObject parsed(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << body.constData();
    return document.object();
}

} // namespace

TEST(ChannelPayload, TheWebHookBodyIsTheDocumentedJson) {
    SiteOptions page = pageAt("https://shop.example/item");
    // These options decide the body's words for the page: the simple scan gives "read": "simple",
    // and a specific text with notifyIfNotFound gives "test": "not-found".
    page.simpleScan = true;
    page.notifySpecificText = true;
    page.notifyIfNotFound = true;
    page.selector = s("#price");
    PageChange change;
    // Only the removed and added pieces reach the body, each in its own list. The summary pairs
    // them as old and new, without the unchanged "Price " and " today" around them.
    change.diff.hunks = {{{{PieceKind::Same, s("Price ")},
                           {PieceKind::Removed, s("£149")},
                           {PieceKind::Added, s("£119")},
                           {PieceKind::Same, s(" today")}}}};
    change.diff.changes = 1;
    const QByteArray body = eventJson(changeEvent(page, kAt, change));
    const QJsonObject expected = parsed(R"({"schema": 1, "event": "change",
        "time": "2026-12-17T09:30:05Z",
        "page": {"url": "https://shop.example/item", "read": "simple", "test": "not-found",
                 "selector": "#price"},
        "added": ["£119"], "removed": ["£149"], "summary": "£149 → £119", "reason": ""})");
    EXPECT_EQ(parsed(body), expected) << body.constData();

    const QJsonObject unreadable =
        parsed(eventJson(unreadableEvent(pageAt("https://a.test/"), kAt, s("HTTP 503"))));
    // All kinds of event share one form; the kind is told by "event", and an unreadable page gives
    // its cause in "reason".
    EXPECT_EQ(unreadable.value(s("event")), s("unreadable"));
    EXPECT_EQ(unreadable.value(s("reason")), s("HTTP 503"));
    EXPECT_EQ(parsed(eventJson(readableEvent(pageAt("https://a.test/"), kAt))).value(s("event")),
              s("readable"));
}

TEST(ChannelPayload, NtfyGetsItsPriorityTitleAndAMessageCutWhereACharacterBegins) {
    // A page that cannot be read is the most urgent, a change comes next, and a page that is
    // readable again is the least urgent.
    const struct {
        ChannelEvent event;
        int priority;
    } cases[] = {
        {changeEvent(pageAt("https://a.test/"), kAt, {}), 3},
        {unreadableEvent(pageAt("https://a.test/"), kAt, s("timeout")), 4},
        {readableEvent(pageAt("https://a.test/"), kAt), 2},
    };
    for (const auto& c : cases) {
        const QJsonObject sent = parsed(ntfyPublishJson(c.event, s("orders")));
        EXPECT_EQ(sent.value(s("priority")).toInt(), c.priority)
            << eventName(c.event.kind).toStdString();
        EXPECT_EQ(sent.value(s("topic")), s("orders"));
        EXPECT_EQ(sent.value(s("click")), s("https://a.test/"));
    }

    // A title no header could carry, and 5,000 bytes of two-byte characters after one of one.
    ChannelEvent event = changeEvent(pageAt("https://bücher.example/Grüße"), kAt, {});
    event.added = {s("x") + QString(2500, QChar(0xe9))};
    const QJsonObject sent = parsed(ntfyPublishJson(event, s("t")));
    EXPECT_EQ(sent.value(s("title")), s("https://bücher.example/Grüße"));
    const QByteArray message = sent.value(s("message")).toString().toUtf8();
    // The message may end one byte short of the limit but no more: the next character takes two
    // bytes, so a single free byte has to stay unused.
    EXPECT_LE(message.size(), kNtfyMessageBytes);
    EXPECT_GE(message.size(), kNtfyMessageBytes - 1);
    EXPECT_TRUE(message.endsWith("\xc3\xa9")) << "cut inside a character";
    EXPECT_TRUE(message.startsWith("added: x"));
}

TEST(ChannelPayload, ATemplateFedAnyPageTextStaysValidJson) {
    ChannelEvent event = changeEvent(pageAt("https://a.test/?q=\"x\""), kAt, {});
    // The page text itself holds braces and a placeholder. It must come out as written, which
    // shows that filled-in values are not searched for placeholders again.
    event.added = {s("a \"quoted\" }} {{url}} line\nnext"), s("\\ back")};
    event.summary = s("tab\there");
    const QString bodyTemplate =
        s(R"({"content": "{{url}} changed: {{summary}}", "added": "{{added}}", "at": "{{time}}",)"
          R"( "kind": "{{event}}", "other": "{{unknown}}"})");
    // No content type is named here, so the body decides, and this template is JSON.
    ASSERT_TRUE(isJsonBody({}, bodyTemplate));
    // The last argument asks for JSON escaping, without which the quotes and line breaks in the
    // values would break the strings they are put into.
    const QJsonObject filled = parsed(fillTemplate(bodyTemplate, event, true));
    EXPECT_EQ(filled.value(s("content")), s("https://a.test/?q=\"x\" changed: tab\there"));
    // The added texts are joined by line breaks into one value.
    EXPECT_EQ(filled.value(s("added")), s("a \"quoted\" }} {{url}} line\nnext\n\\ back"));
    EXPECT_EQ(filled.value(s("at")), s("2026-12-17T09:30:05Z"));
    EXPECT_EQ(filled.value(s("kind")), s("change"));
    // An unknown placeholder is left standing instead of being emptied, so a typing mistake shows
    // in what is sent.
    EXPECT_EQ(filled.value(s("other")), s("{{unknown}}"));

    // Plain text is sent as the page has it.
    EXPECT_FALSE(isJsonBody(s("text/plain"), bodyTemplate));
    // Without escaping, the quotes, the line break and the backslash all go out unchanged.
    EXPECT_EQ(fillTemplate(s("{{url}}: {{added}}"), event, false),
              QByteArray("https://a.test/?q=\"x\": a \"quoted\" }} {{url}} line\nnext\n\\ back"));
    // A named content type wins over the look of the body, also when it carries a charset.
    EXPECT_TRUE(isJsonBody(s("application/json; charset=utf-8"), s("text")));
}
