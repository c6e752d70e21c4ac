// The user's channels in the running program, keeping watching: a change reaches ntfy, the web
// hook and the command once each; a page that cannot be read, and is back, once each too.
#include "core/channels/channelevent.h"
#include "core/history/changehistory.h"
#include "core/monitor/changetester.h"

#include "tests/support/httptestserver.h"
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include "gui/dialogs/channelsdialog.h"
#include "gui/dialogs/ntfyform.h"
#include "gui/dialogs/webhookform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// Runs the main window with the real change test against a local server that plays both ntfy and
// the web hook. Watching follows the fixture's clock, while deliveries take real time, so a test
// advances the clock with pass() and then waits with settle() before it looks at what arrived.
class UserChannels : public WindowTest {
protected:
    ChangeTester tester;
    HttpTestServer server;
    // The pages the watched site serves. Tests edit this map between passes: a new text is a
    // change, and a removed entry is a page that cannot be read.
    QMap<QString, QString> pages{{s("http://a.test/"), s("price 10")}};

    void start(const QMap<QString, QString>& channelSettings) {
        server.route(s("/ntfy/"), {200, "application/json", "{}"});
        server.route(s("/hook"), {200, "text/plain", "ok"});
        writeSites({{s("http://a.test/"), true}});
        // By default all three channels are on. The command is a shell line that appends the
        // event's name to the file given after the script, which the shell sees as $0; the runs
        // file thus gets one line for each run.
        QMap<QString, QString> values{
            {s("TextWhen"), s("60")},
            {s("c2"), s("0")},
            {s("KeepWatching"), s("1")},
            {s("NtfyOn"), s("1")},
            {s("NtfyServer"), server.url(s("/ntfy"))},
            {s("NtfyTopic"), s("orders")},
            {s("WebhookOn"), s("1")},
            {s("WebhookUrl"), server.url(s("/hook"))},
            {s("CommandOn"), s("1")},
            {s("CommandLine"),
             s("/bin/sh -c 'echo \"$ORVEDALE_EVENT\" >> \"$0\"' ") + dir.filePath(s("runs"))}};
        // Inserted after the defaults, so a value passed by the test replaces the one above under
        // the same key, as when a test switches a channel off.
        values.insert(channelSettings);
        writeSettings(values);
        // Tests change pages after this call and expect the next pass to see it, so the fetcher
        // has to read the map itself and not a copy.
        fetcher.serve(pages);
        startWindow(nullptr, &tester);
        window->show();
        control<QRadioButton>("Option1")->click();
    }
    // The interval is set to 60 seconds, so a step of 62 brings the next pass with two seconds to
    // spare.
    void pass() { clock.advanceSeconds(62); }
    // The file does not exist until the command has run once, which counts as no runs. Skipping
    // empty parts drops the piece after the last line break.
    QStringList commandRuns() const {
        QFile file(dir.filePath(s("runs")));
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList();
    }
    // The channels deliver off the window's thread; their results come back through its loop.
    void settle(const std::function<bool()>& done) {
        // Ten seconds of real time, not of the fixture's clock, because the deliveries are real.
        // Each round runs the event loop for 10 ms to let results in, then asks again.
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // A failed ASSERT returns from settle() only; the test that called it goes on to its next
        // line.
        ASSERT_TRUE(done());
    }
    // Needs at least one request on the path, so call it after settle() has seen the delivery.
    QString lastEvent(const char* path) const {
        const QJsonObject body =
            QJsonDocument::fromJson(server.requests(s(path)).last().body).object();
        return body.value(s("event")).toString();
    }
};

} // namespace

TEST_F(UserChannels, AChangeAnUnreadablePageAndItsReturnReachEachChannelOnce) {
    start({});
    // This only records the starting text, price 10, and tells no channel; the hits counted below
    // therefore start with the change.
    pass(); // the first read
    pages[s("http://a.test/")] = s("price 12");
    pass();
    settle([this] { return commandRuns().size() == 1 && server.hits(s("/hook")) == 1; });
    EXPECT_EQ(server.hits(s("/ntfy/")), 1);
    EXPECT_EQ(lastEvent("/hook"), s("change"));
    EXPECT_TRUE(server.requests(s("/ntfy/")).last().body.contains("\"title\":\"http://a.test/\""));

    pages.remove(s("http://a.test/"));
    // Five passes in a row find the page gone, and together they may lead to only one event: the
    // counts go from 1 to 2, not to 6.
    for (int n = 0; n < 5; ++n) {
        pass();
    }
    settle([this] { return commandRuns().size() == 2 && server.hits(s("/hook")) == 2; });
    EXPECT_EQ(server.hits(s("/ntfy/")), 2);
    EXPECT_EQ(lastEvent("/hook"), s("unreadable"));

    // The page comes back with the text it had before it vanished, so only its return is reported
    // and not a change as well.
    pages[s("http://a.test/")] = s("price 12");
    pass();
    settle([this] { return commandRuns().size() == 3 && server.hits(s("/hook")) == 3; });
    EXPECT_EQ(server.hits(s("/ntfy/")), 3);
    EXPECT_EQ(lastEvent("/hook"), s("readable"));
    // Checks the order too: the lines stand in the file as the commands ran.
    EXPECT_EQ(commandRuns(), (QStringList{s("change"), s("unreadable"), s("readable")}));
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
}

TEST_F(UserChannels, AFailedDeliveryIsKeptInTheHistoryAndShownOnce) {
    start({{s("NtfyOn"), s("0")}, {s("CommandOn"), s("0")}});
    // Replaces the answer that start() set up, before the first pass, so that each delivery to the
    // web hook is refused.
    server.route(s("/hook"), {404, "text/plain", "no such hook"});
    auto* status = control<QLabel>("Label44");
    pass();
    pages[s("http://a.test/")] = s("price 11");
    pass();
    settle([status] { return status->text().startsWith(s("An alert of")); });
    EXPECT_EQ(status->text(),
              s("An alert of http://a.test/ was not delivered by web hook: HTTP 404"));

    // Failing again, it is kept in the history but not shown again.
    pages[s("http://a.test/")] = s("price 12");
    pass();
    // Two changes, 10 to 11 and 11 to 12, each leave a change and a failed delivery, which makes
    // four rows. The newest comes first, so row 0 is the second failure and row 1 the change it
    // belongs to.
    settle([this] {
        const auto rows = history.rows();
        return rows && rows->size() == 4;
    });
    const QVector<HistoryRow> rows = *history.rows();
    EXPECT_EQ(rows.first().kind, StoredRecord::Kind::NotDelivered);
    EXPECT_EQ(rows.first().summary, s("Not delivered by web hook: HTTP 404"));
    EXPECT_EQ(rows.at(1).kind, StoredRecord::Kind::Change);
    EXPECT_EQ(server.hits(s("/hook")), 2); // a refusal is not tried again
    // The second failure has not taken over the status line, which shows the ordinary text of the
    // last check again.
    EXPECT_TRUE(status->text().startsWith(s(" Last Checked"))) << status->text().toStdString();
}

TEST_F(UserChannels, TheChannelsWindowTestsAChannelAndSavesItsSettings) {
    start({{s("NtfyOn"), s("0")}, {s("WebhookOn"), s("0")}, {s("CommandOn"), s("0")}});
    QString shownResult;
    bool refused = false;
    // The click below does not return until the dialog closes, so the steps inside it are queued
    // beforehand and run in the dialog's own event loop. They must end with a save that is
    // accepted, or the click would not come back.
    QTimer::singleShot(0, [&] {
        auto* dialog = window->findChild<ChannelsDialog*>();
        ASSERT_NE(dialog, nullptr);
        // Every text box, tick box and button must have an accessible name for screen readers; the
        // object name in the message tells which one lacks it.
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QCheckBox*>(control) ||
                qobject_cast<QPushButton*>(control)) {
                EXPECT_FALSE(control->accessibleName().isEmpty())
                    << control->objectName().toStdString();
            }
        }
        dialog->findChild<QCheckBox*>(s("CheckWebhook"))->setChecked(true);
        auto* address = dialog->findChild<QLineEdit*>();
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
            if (box->accessibleName() == s("Address")) {
                address = box;
            }
        }
        address->setText(s("http://ntfy.sh/plain"));
        // Notes that a message was shown. The refused save leaves the dialog open, so the same box
        // can be given another address and saved again.
        messages.onShow = [&refused](const QString&) { refused = true; };
        dialog->findChild<QPushButton*>(s("CommandSave"))->click(); // plain http to the world
        address->setText(server.url(s("/hook")));
        // Tests the values as they stand in the form, before they are saved.
        dialog->findChild<QPushButton*>(s("CommandTestWebhook"))->click();
        auto* result = dialog->findChild<QLabel*>(s("LabelTestWebhook"));
        settle([result] { return result->text().startsWith(s("Delivered")); });
        // Copied before the save closes the dialog, because the label belongs to the dialog while
        // the comparison comes after it.
        shownResult = result->text();
        dialog->findChild<QPushButton*>(s("CommandSave"))->click();
    });
    control<QPushButton>("CommandChannels")->click();
    EXPECT_TRUE(refused);
    EXPECT_EQ(shownResult, s("Delivered: HTTP 200\nok"));
    EXPECT_EQ(lastEvent("/hook"), s("test"));
    const QMap<QString, QString> stored = storedSettings();
    EXPECT_EQ(stored.value(s("WebhookOn")), s("1"));
    EXPECT_EQ(stored.value(s("WebhookUrl")), server.url(s("/hook")));
    // The test did not touch the events, so all three are stored as chosen. The test message is
    // not among them, as it is sent only by its button.
    EXPECT_EQ(stored.value(s("WebhookEvents")), s("change,unreadable,readable"));
}

TEST_F(UserChannels, NtfysTokenIsKeptInTheKeyringOnlyAndUsedAfterARestart) {
    // Both rounds must deliver with the token and keep it out of the settings file. They differ in
    // whether the keyring holds it and whether the user sees a message that it cannot.
    for (const bool keyring : {true, false}) {
        SCOPED_TRACE(keyring ? "with a keyring" : "without one");
        secrets.kept.clear();
        secrets.available = keyring;
        start({{s("WebhookOn"), s("0")}, {s("CommandOn"), s("0")}, {s("NtfyAuth"), s("token")}});
        messages.shown.clear();
        QTimer::singleShot(0, [this] {
            auto* dialog = window->findChild<ChannelsDialog*>();
            ASSERT_NE(dialog, nullptr);
            for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
                if (box->accessibleName() == s("Token or password")) {
                    box->setText(s("tk_s3cret"));
                }
            }
            dialog->findChild<QPushButton*>(s("CommandSave"))->click();
        });
        control<QPushButton>("CommandChannels")->click();
        EXPECT_EQ(messages.shown.size(), keyring ? 0u : 1u);
        EXPECT_EQ(secrets.kept.value(s("ntfy")), keyring ? s("tk_s3cret") : QString());
        QFile ini(settingsPath());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        // Looks for a part of the token in the raw file, so it would be found under whatever key
        // it was written.
        EXPECT_FALSE(ini.readAll().contains("s3cret"));

        // Used at once, and, from the keyring, after a restart.
        if (keyring) {
            window.reset();
            startWindow(nullptr, &tester);
            window->show();
            control<QRadioButton>("Option1")->click();
        }
        // The server outlives the rounds and its count goes on, so the wait compares with the
        // count at this point and not with a fixed number.
        const int before = server.hits(s("/ntfy/"));
        pass();
        // The second round begins with the page still at price 13, so it needs another text for
        // the pass to find a change.
        pages[s("http://a.test/")] = keyring ? s("price 13") : s("price 14");
        pass();
        settle([this, before] { return server.hits(s("/ntfy/")) > before; });
        EXPECT_EQ(server.requests(s("/ntfy/")).last().header("Authorization"),
                  QByteArray("Bearer tk_s3cret"));
        // The next round writes its own settings and starts its own window, so this one has to go
        // first.
        window.reset();
    }
}

TEST_F(UserChannels, AWebHooksSecretHeaderValueIsKeptInTheKeyringOnly) {
    start({{s("NtfyOn"), s("0")}, {s("CommandOn"), s("0")}});
    QTimer::singleShot(0, [this] {
        auto* dialog = window->findChild<ChannelsDialog*>();
        ASSERT_NE(dialog, nullptr);
        for (QPlainTextEdit* box : dialog->findChildren<QPlainTextEdit*>()) {
            if (box->accessibleName() == s("Headers")) {
                // Only the mark is part of the header text. The value typed into the other box
                // takes its place when the request is sent, so the file can hold the header
                // without the secret.
                box->setPlainText(s("Authorization: Bearer {{secret}}"));
            }
        }
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
            if (box->accessibleName() == s("Secret value")) {
                box->setText(s("hk_s3cret"));
            }
        }
        dialog->findChild<QPushButton*>(s("CommandSave"))->click();
    });
    control<QPushButton>("CommandChannels")->click();
    EXPECT_EQ(secrets.kept.value(s("webhook")), s("hk_s3cret"));
    QFile ini(settingsPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    EXPECT_FALSE(stored.contains("hk_s3cret"));
    EXPECT_TRUE(stored.contains("{{secret}}"));

    // The first pass reads price 10, and the second finds price 15 and sends the request whose
    // header is checked.
    pass();
    pages[s("http://a.test/")] = s("price 15");
    pass();
    settle([this] { return server.hits(s("/hook")) == 1; });
    EXPECT_EQ(server.requests(s("/hook")).last().header("Authorization"),
              QByteArray("Bearer hk_s3cret"));
}

// The tick that keeps the SMTP password: refused without a keyring, it keeps what is typed, and
// unticked it forgets it.
TEST_F(UserChannels, TheSmtpPasswordIsRememberedOnlyWhenTickedAndOnlyInTheKeyring) {
    start({{s("NtfyOn"), s("0")}, {s("WebhookOn"), s("0")}, {s("CommandOn"), s("0")}});
    control<QLineEdit>("TextPassword")->setText(s("sm7p-pw"));
    // Opens the channels window, sets the tick and saves. The steps are queued before the click
    // for the same reason as above: the click blocks while the dialog is open.
    const auto tickInChannels = [this](bool ticked) {
        QTimer::singleShot(0, [this, ticked] {
            auto* dialog = window->findChild<ChannelsDialog*>();
            ASSERT_NE(dialog, nullptr);
            auto* remember = dialog->findChild<QCheckBox*>(s("CheckRememberPassword"));
            EXPECT_EQ(remember->accessibleName(),
                      s("Remember the password in the desktop keyring"));
            remember->setChecked(ticked);
            dialog->findChild<QPushButton*>(s("CommandSave"))->click();
        });
        control<QPushButton>("CommandChannels")->click();
    };
    // One save with or without a keyring, and what must follow: the stored setting, the password
    // in the keyring and the number of messages.
    struct Step {
        bool keyring;
        bool tick;
        const char* stored;
        const char* kept;
        size_t boxes;
    };
    // The steps build on each other in this order. The first tick is refused, so nothing is stored
    // and one message appears; the second is kept and stores 1; the third unticks, which stores 0
    // and has to remove the password the second one left.
    for (const Step& step : {Step{false, true, "", "", 1}, Step{true, true, "1", "sm7p-pw", 0},
                             Step{true, false, "0", "", 0}}) {
        SCOPED_TRACE(::testing::Message() << step.keyring << step.tick);
        secrets.available = step.keyring;
        messages.shown.clear();
        tickInChannels(step.tick);
        EXPECT_EQ(messages.shown.size(), step.boxes);
        if (step.boxes != 0) {
            EXPECT_TRUE(messages.shown.front().text.startsWith(
                s("The password cannot be remembered: no keyring.")));
        }
        EXPECT_EQ(storedSettings().value(s("RememberSmtpPassword")), s(step.stored));
        EXPECT_EQ(secrets.kept.value(s("smtp")), s(step.kept));
    }
    QFile ini(settingsPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("sm7p-pw"));
}

namespace {

// Finds a control by its accessible name, so the tests also check the names that screen readers
// use. The first match is returned; if there is none, the test is marked as failed and the result
// is null.
template <class Widget> Widget* named(QWidget& form, const char* name) {
    for (Widget* widget : form.findChildren<Widget*>()) {
        if (widget->accessibleName() == s(name)) {
            return widget;
        }
    }
    ADD_FAILURE() << "no control named " << name;
    return nullptr;
}

} // namespace

TEST(ChannelForms, EachChoiceIsShownAndGivenBackAsItsValue) {
    // The last two values tell which boxes must be enabled: none needs neither, a token only the
    // secret, and a password both the user and the secret.
    const struct {
        NtfyAuth auth;
        const char* shown;
        bool user;
        bool secret;
    } auths[] = {{NtfyAuth::None, "none", false, false},
                 {NtfyAuth::Token, "access token", false, true},
                 {NtfyAuth::Password, "user and password", true, true}};
    for (const auto& c : auths) {
        SCOPED_TRACE(c.shown);
        NtfySettings ntfy;
        ntfy.auth = c.auth;
        NtfyForm form(ntfy, QString(), nullptr);
        EXPECT_EQ(named<QComboBox>(form, "Authentication")->currentText(), s(c.shown));
        EXPECT_EQ(form.settings().auth, c.auth);
        EXPECT_EQ(named<QLineEdit>(form, "User")->isEnabled(), c.user);
        EXPECT_EQ(named<QLineEdit>(form, "Token or password")->isEnabled(), c.secret);
    }

    for (const char* method : {"POST", "PUT", "PATCH"}) {
        SCOPED_TRACE(method);
        WebhookSettings webhook;
        webhook.method = s(method);
        WebhookForm form(webhook, QString(), nullptr);
        // The form offers POST and PUT. A stored method it does not know, such as PATCH, comes
        // back as POST.
        EXPECT_EQ(form.settings().method, s(method) == s("PUT") ? s("PUT") : s("POST"));
    }

    WebhookSettings webhook;
    // Starts from PUT, so that POST after choosing the preset can only have come from the preset.
    webhook.method = s("PUT");
    WebhookForm form(webhook, QString(), nullptr);
    QComboBox* preset = named<QComboBox>(form, "Preset");
    preset->setCurrentIndex(preset->findText(s("Telegram")));
    // Qt emits activated() only when the user picks an entry, not when the index is set from code,
    // so the test emits it to act as the user.
    Q_EMIT preset->activated(preset->currentIndex());
    EXPECT_TRUE(form.settings().url.startsWith(s("https://api.telegram.org/")))
        << form.settings().url.toStdString();
    EXPECT_EQ(form.settings().method, s("POST"));
    preset->setCurrentIndex(0);
    Q_EMIT preset->activated(0); // your own: what was filled in stays
    EXPECT_TRUE(form.settings().url.startsWith(s("https://api.telegram.org/")));
}
