// Mail through a real SMTP server on 127.0.0.1, with STARTTLS on a certificate of the test's
// own (trusted by this test run alone) and a login.
#include "tests/support/smtptestserver.h"
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

const QString kTestComplete =
    s("Test Complete! Please check your email to see if you recieved the email");

class Email : public WindowTest {
protected:
    void SetUp() override {
        realEmail = true;
        mailTransport.caBundle = SmtpTestServer::certificate();
        writeSiteFile("\r\n");
        startWindow();
        messages.shown.clear();
        set("TextEmailFrom", "watcher@mail.test");
        set("TextEmailTo", "owner@mail.test");
        set("TextEmailSubject", "Changed: %WEBPAGE% at %CHANGETIME%");
        control<QPlainTextEdit>("TextMessage")
            ->setPlainText(s("Page %WEBPAGE%\nText \"%SCANTEXT%\" %scantext%"));
        set("TextUrls", "http://shop.test/item");
        set("Text1", "Sold out");
    }
    void set(const char* box, const char* text) { control<QLineEdit>(box)->setText(s(text)); }
    void useServer(const SmtpTestServer& server, bool login,
                   const char* password = SmtpTestServer::kPassword) {
        set("TextSMTP", QStringLiteral("127.0.0.1:%1").arg(server.port()).toUtf8().constData());
        control<QCheckBox>("CheckAuth")->setChecked(login);
        set("TextUserName", SmtpTestServer::kUser);
        set("TextPassword", password);
    }
    // Presses "Send Test Email"; returns the message shown before the closing one, if any.
    QString sendTestMail() {
        control<QPushButton>("Command3")->click();
        EXPECT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().text, kTestComplete);
        const QString error = messages.shown.size() > 1 ? messages.shown.front().text : QString();
        messages.shown.clear();
        return error;
    }
};

// Users wait 10 s for a server that never answers; the test needs only to see the wait end.
class SilentServerEmail : public Email {
protected:
    void SetUp() override {
        mailTransport.connectTimeoutSeconds = 1;
        Email::SetUp();
    }
};

} // namespace

TEST_F(Email, ATestMailArrivesOverTlsWithTheLoginAndThePlaceholdersFilledIn) {
    SmtpTestServer server(SmtpTestServer::Security::StartTls);
    useServer(server, true);
    EXPECT_EQ(sendTestMail(), QString());
    const QList<QByteArray> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QByteArray& mail = mails[0];
    EXPECT_TRUE(mail.contains("X-Envelope-From: watcher@mail.test\r\n"));
    EXPECT_TRUE(mail.contains("X-Envelope-To: owner@mail.test\r\n"));
    EXPECT_TRUE(mail.contains("X-Authenticated: True\r\n"));
    EXPECT_TRUE(mail.contains("X-TLS: True\r\n"));
    EXPECT_TRUE(mail.contains("Subject: Changed: http://shop.test/item at 12/16/26 9:00:00 AM\r\n"))
        << mail.constData();
    EXPECT_TRUE(mail.contains("\r\n\r\nPage http://shop.test/item\r\nText \"Sold out\" %scantext%"))
        << mail.constData();
    EXPECT_TRUE(mail.contains("Message-ID: <"));
    EXPECT_TRUE(mail.contains("Date: "));
}

TEST_F(Email, WithoutLoginTheMailStillUsesTlsWhenOffered) {
    SmtpTestServer server(SmtpTestServer::Security::StartTls);
    useServer(server, false);
    EXPECT_EQ(sendTestMail(), QString());
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_TRUE(server.mails()[0].contains("X-TLS: True\r\n"));
    EXPECT_FALSE(server.mails()[0].contains("X-Authenticated: True\r\n"));
}

TEST_F(Email, ImplicitTls) {
    SmtpTestServer server(SmtpTestServer::Security::ImplicitTls);
    useServer(server, true);
    set("TextSMTP", QStringLiteral("smtps://127.0.0.1:%1").arg(server.port()).toUtf8().constData());
    EXPECT_EQ(sendTestMail(), QString());
    EXPECT_EQ(server.mails().size(), 1);
}

TEST_F(Email, FailuresShowTheErrorAndNeverThePassword) {
    SmtpTestServer tls(SmtpTestServer::Security::StartTls, {s("nobody@mail.test")});
    SmtpTestServer plain(SmtpTestServer::Security::None);
    quint16 closedPort = 0;
    {
        SmtpTestServer gone(SmtpTestServer::Security::None);
        closedPort = gone.port();
    }
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* errorStart;
    };
    const std::vector<Case> cases = {
        {"wrong password", [&] { useServer(tls, true, "wrong pass"); }, "Error 67\r\n"},
        {"no TLS to be had for the login", [&] { useServer(plain, true); }, "Error 64\r\n"},
        {"port that refuses",
         [&] {
             useServer(tls, false);
             set("TextSMTP", QStringLiteral("127.0.0.1:%1").arg(closedPort).toUtf8().constData());
         },
         "Error 7\r\n"},
        {"rejected recipient",
         [&] {
             useServer(tls, true);
             set("TextEmailTo", "nobody@mail.test");
         },
         "Error 55\r\n"},
        {"empty recipient",
         [&] {
             useServer(tls, true);
             set("TextEmailTo", "");
         },
         "Error 43\r\nAt least one recipient is required"},
    };
    for (const Case& c : cases) {
        c.setUp();
        const QString error = sendTestMail();
        EXPECT_TRUE(error.startsWith(s(c.errorStart))) << c.what << ": " << error.toStdString();
        EXPECT_FALSE(error.contains(s("pass"))) << c.what << ": " << error.toStdString();
        set("TextEmailTo", "owner@mail.test");
    }
    EXPECT_TRUE(tls.mails().isEmpty());
    EXPECT_TRUE(plain.mails().isEmpty());
}

TEST_F(SilentServerEmail, AServerThatNeverAnswersFailsAfterTheConnectionTimeOut) {
    SmtpTestServer silent(SmtpTestServer::Security::Silent);
    useServer(silent, true);
    QElapsedTimer timer;
    timer.start();
    const QString error = sendTestMail();
    EXPECT_TRUE(error.startsWith(s("Error 28\r\n"))) << error.toStdString();
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_LT(timer.elapsed(), 9000);
}

TEST_F(Email, TheOkButtonStoresTheFieldsButNeverThePassword) {
    set("TextSMTP", "mail.test:587");
    set("TextUserName", "watcher");
    set("TextPassword", "s3cret pass");
    control<QCheckBox>("CheckAuth")->setChecked(true);
    EXPECT_FALSE(storedSettings().contains(s("TextSMTP"))); // not by editing
    control<QPushButton>("Command4")->click();
    const QMap<QString, QString> stored = storedSettings();
    EXPECT_EQ(stored.value(s("TextSMTP")), s("mail.test:587"));
    EXPECT_EQ(stored.value(s("TextUserName")), s("watcher"));
    EXPECT_EQ(stored.value(s("TextEmailTo")), s("owner@mail.test"));
    EXPECT_EQ(stored.value(s("TextEmailFrom")), s("watcher@mail.test"));
    EXPECT_EQ(stored.value(s("TextMessage")), s("Page %WEBPAGE%\nText \"%SCANTEXT%\" %scantext%"));
    EXPECT_EQ(stored.value(s("TextEmailSubject")), s("Changed: %WEBPAGE% at %CHANGETIME%"));
    EXPECT_EQ(stored.value(s("CheckAuth")), s("1"));
    QFile ini(settingsPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("s3cret"));
}

TEST_F(Email, EmailOptionsExplainsThePlaceholdersAndShowsThePanel) {
    for (int press = 0; press < 2; ++press) {
        control<QPushButton>("Command5")->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        const QStringList lines = messages.shown[0].text.split(s("\r\n"));
        EXPECT_EQ(lines.value(2), s("%WEBPAGE% = Webpage URL Text where the page was found  "));
        EXPECT_TRUE(lines.value(3).startsWith(s("%CHANGETIME% = ")));
        EXPECT_EQ(lines.value(4), s("%SCANTEXT% = The text that page was being scanned for "));
        EXPECT_TRUE(lines.value(5).startsWith(s("%CHANGES% = ")));
        EXPECT_EQ(window->outerHeightTwips() / 15, 7215 / 15);
        EXPECT_EQ(control<QPushButton>("Command10")->text(), s("Save Page Text Options"));
        messages.shown.clear();
    }
}

TEST_F(Email, ThePhoneBoxOnlyShowsItsTip) {
    auto* phone = control<QCheckBox>("CheckPhone");
    phone->click();
    EXPECT_FALSE(phone->isChecked());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        s("To send an notification to a Mobile for or Cell phone.")));
    EXPECT_FALSE(storedSettings().contains(s("CheckPhone")));
}

TEST_F(Email, AnAlertMailCarriesWhatChanged) {
    SmtpTestServer server(SmtpTestServer::Security::StartTls);
    useServer(server, true);
    control<QPlainTextEdit>("TextMessage")->setPlainText(s("What changed:\n%CHANGES%"));
    control<QCheckBox>("CheckEmail")->setChecked(true);
    control<QCheckBox>("Check2")->setChecked(false);
    changeTest.hit = HitTexts{s("Price: £10 each"), s("Price: £12 each")};
    raiseAlert();
    ASSERT_EQ(server.mails().size(), 1);
    // Quoted-printable: "£" is =C2=A3.
    EXPECT_TRUE(server.mails()[0].contains("What changed:\r\n- =C2=A310\r\n+ =C2=A312"))
        << server.mails()[0].toStdString();
}

TEST_F(Email, AnAlertSendsTheMailAndOpensItsWindowEvenWhenTheMailFails) {
    SmtpTestServer server(SmtpTestServer::Security::StartTls);
    useServer(server, true);
    control<QCheckBox>("CheckEmail")->setChecked(true);
    control<QCheckBox>("Check2")->setChecked(false);
    raiseAlert();
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_TRUE(server.mails()[0].contains("Text \"Sold out\""));
    ASSERT_NE(window->alerts().alertWindow(), nullptr);
    EXPECT_TRUE(messages.shown.empty());

    window->alerts().alertWindow()->close();
    set("TextPassword", "wrong pass");
    raiseAlert();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(s("Error 67\r\n")));
    ASSERT_NE(window->alerts().alertWindow(), nullptr);
    EXPECT_TRUE(window->alerts().alertWindow()->isVisible());
}

TEST_F(Email, APageThatCannotBeReadIsToldInAMailOfItsOwnNotTheChangeForm) {
    SmtpTestServer server(SmtpTestServer::Security::StartTls);
    useServer(server, true);
    control<QCheckBox>("CheckEmail")->setChecked(true);
    Unreadable episode;
    episode.since = clock.now();
    episode.reason = s("http://shop.test/item could not be read: net::ERR_CONNECTION_REFUSED");
    SiteOptions entry;
    entry.url = s("http://shop.test/item");
    window->watcher().alerts().tellUnreadable(entry, episode);
    ASSERT_EQ(server.mails().size(), 1);
    const QByteArray& mail = server.mails()[0];
    EXPECT_TRUE(mail.contains("Subject: Orvedale: http://shop.test/item cannot be read\r\n"))
        << mail.constData();
    EXPECT_TRUE(mail.contains("could not be read since 12/16/26 9:00:00 AM"));
    EXPECT_FALSE(mail.contains("Changed:"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Email, WithALoginAndNoPasswordNoLoginIsTriedAndTheTestMailSaysWhy) {
    SmtpTestServer server(SmtpTestServer::Security::StartTls);
    useServer(server, true, "");
    EXPECT_EQ(sendTestMail(), s("E-mail not sent: no password — type it, or tick Remember"));
    EXPECT_TRUE(server.mails().isEmpty());
    EXPECT_EQ(control<QLineEdit>("TextPassword")->placeholderText(),
              s("needed: no mail is sent without it"));
}

TEST_F(Email, KeepingWatchingAFailedAlertMailIsANotificationAndAHistoryNoteNeverABox) {
    SmtpTestServer server(SmtpTestServer::Security::StartTls);
    useServer(server, true, "");
    control<QCheckBox>("CheckEmail")->setChecked(true);
    control<QCheckBox>("CheckKeepWatching")->setChecked(true);
    control<QCheckBox>("Check2")->setChecked(false);
    writeSites({{s("http://shop.test/item"), true}});
    window.reset();
    startWindow();
    messages.shown.clear();
    useServer(server, true, "");
    changeTest.hit = HitTexts{s("Sold out"), s("In stock")};
    raiseAlert();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
    EXPECT_EQ(
        notifier.bodies
            .filter(s("An e-mail alert was not sent: no password — type it, or tick Remember"))
            .size(),
        1);
    ASSERT_NE(window->alerts().alertWindow(), nullptr);
    const std::optional<QVector<HistoryRow>> rows = history.rows();
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->isEmpty());
    EXPECT_EQ(rows->first().kind, StoredRecord::Kind::NotDelivered);
    EXPECT_TRUE(rows->first().summary.startsWith(
        s("Not delivered by e-mail: no password — type it, or tick Remember")));
    EXPECT_TRUE(server.mails().isEmpty());
}

TEST_F(Email, AfterAStartWithALoginAndNoPasswordTheUserIsToldOnce) {
    writeSettings({{s("CheckEmail"), s("1")}, {s("CheckAuth"), s("1")}});
    window.reset();
    notifier.bodies.clear();
    startWindow();
    EXPECT_EQ(notifier.bodies,
              QStringList{s("E-mail alerts need the SMTP password: type it in Email Options, or "
                            "tick \"Remember the password in the desktop keyring\" in Channels. "
                            "Until then no alert mail is sent.")});
}

// Remembered, the password is there again after a restart and the login goes through; it is
// never in the settings file.
TEST_F(Email, ARememberedPasswordLogsInAfterARestart) {
    SmtpTestServer server(SmtpTestServer::Security::StartTls);
    useServer(server, true);
    set("TextEmailFrom", "me@example.org");
    set("TextEmailTo", "me@example.org");
    control<QPushButton>("Command4")->click(); // OK: kept, but not the password
    EXPECT_FALSE(secrets.kept.contains(s("smtp")));
    writeSettings({{s("RememberSmtpPassword"), s("1")}});
    window.reset();
    startWindow();
    EXPECT_EQ(control<QLineEdit>("TextPassword")->text(), QString()); // nothing was remembered
    set("TextPassword", SmtpTestServer::kPassword);
    control<QPushButton>("Command4")->click();
    EXPECT_EQ(secrets.kept.value(s("smtp")), s(SmtpTestServer::kPassword));

    window.reset();
    notifier.bodies.clear();
    startWindow();
    EXPECT_EQ(sendTestMail(), QString());
    EXPECT_EQ(server.mails().size(), 1);
    EXPECT_TRUE(notifier.bodies.isEmpty()) << notifier.bodies.join(s(" | ")).toStdString();
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(SmtpTestServer::kPassword));
}

TEST_F(Email, AKeyringThatCannotBeReadAtStartIsToldAndNoLoginIsTried) {
    SmtpTestServer server(SmtpTestServer::Security::StartTls);
    useServer(server, true);
    control<QPushButton>("Command4")->click();
    writeSettings({{s("RememberSmtpPassword"), s("1")}, {s("CheckEmail"), s("1")}});
    secrets.available = false;
    window.reset();
    notifier.bodies.clear();
    startWindow();
    ASSERT_EQ(notifier.bodies.size(), 2) << notifier.bodies.join(s(" | ")).toStdString();
    EXPECT_EQ(notifier.bodies[0], s("The SMTP password could not be read: no keyring."));
    EXPECT_EQ(sendTestMail(), s("E-mail not sent: no password — type it, or tick Remember"));
    EXPECT_TRUE(server.mails().isEmpty());
}
