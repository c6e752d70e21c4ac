// The watching without a window: a fake view stands where the main window would.
#include "core/monitor/changetester.h"
#include "core/sites/siteentry.h"
#include "core/sites/sitefile.h"
#include "core/watch/watcher.h"
#include "tests/support/fakeclock.h"
#include "tests/support/fakemessageboxes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvedale::testing {
namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Each address reads as `pages` says; one it lacks cannot be read.
class ServedPages final : public PageFetcher {
public:
    FetchResult fetch(const SiteOptions& site, const PageValidators&) override {
        ++reads;
        if (!pages.contains(site.url)) {
            throw RuntimeError(site.url + s(" could not be read: refused"));
        }
        return {pages.value(site.url), false, false, {}, {}};
    }
    QMap<QString, QString> pages;
    int reads = 0;
};

class FailingMail final : public EmailSender {
public:
    std::optional<QString> sendEmail(const Page&) override { return s("Error 7\r\nrefused"); }
    std::optional<QString> sendNotice(const QString&, const QString&) override {
        return std::nullopt;
    }
};

class NoSound final : public SoundPlayerLauncher {
public:
    bool start(const QString&) override { return true; }
};

class Notes final : public DesktopNotifier {
public:
    void notify(const QString&, const QString& body) override { bodies << body; }
    QStringList bodies;
};

class NoKeyring final : public SecretStore {
public:
    Read read(const QString&) override { return {{}, s("no keyring")}; }
    std::optional<QString> write(const QString&, const QString&) override {
        return s("no keyring");
    }
};

class FakeView final : public WatcherView, public AlertView {
public:
    bool isMonitoringOn() const override { return on; }
    void selectOff() override { on = false; }
    QString waitText() const override { return wait; }
    void setWaitText(const QString& text) override { wait = text; }
    void showChecking(const WatchedPage& page) override { checking << page.options().url; }
    AlertOptions alertOptions() const override { return alertOptionsSet; }
    PageTextFiles pageTextFiles() const override { return {}; }
    EmailSettings emailSettings() const override { return {}; }
    void setStatus(const QString& text) override { status = text; }
    void refreshTray() override {}
    void showAlert(const ShownAlert& alert, bool) override { alerts << alert.url; }

    bool on = false;
    QString wait = s("60");
    AlertOptions alertOptionsSet{false, false, {}, false, true};
    QStringList checking;
    QStringList alerts;
    QString status;
};

class WatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        QVector<SiteItem> items;
        for (const char* url : {"http://a.test/", "http://b.test/"}) {
            SiteOptions options;
            options.url = s(url);
            items.append({encodeSiteEntry(options), true});
        }
        QFile file(siteFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeSiteFile(items));
    }

    Watcher& start() { return start(keyring); }
    Watcher& start(SecretStore& secrets) {
        watcher = std::make_unique<Watcher>(WatcherServices{clock,
                                                            messages,
                                                            settings,
                                                            fetcher,
                                                            changeTest,
                                                            sound,
                                                            &mail,
                                                            {},
                                                            notes,
                                                            nullptr,
                                                            siteFile,
                                                            history,
                                                            pageMemory,
                                                            readTimes,
                                                            secrets});
        watcher->attach(view, view);
        watcher->load();
        return *watcher;
    }
    // "On" as a click would select it; the first pass comes after the wait.
    void switchOn() {
        view.on = true;
        watcher->switchOn(false);
    }
    // The wait of a minute and the pauses between the pages.
    void nextPass() { clock.advanceSeconds(60 + 2); }

    QVector<HistoryRow> rows() { return history.rows().value_or(QVector<HistoryRow>()); }

    QTemporaryDir dir;
    QString siteFile = dir.filePath(s("data.txt"));
    FakeClock clock;
    FakeMessageBoxes messages;
    SettingsStore settings{dir.filePath(s("settings.conf"))};
    ServedPages fetcher;
    ChangeTester changeTest;
    NoSound sound;
    FailingMail mail;
    Notes notes;
    NoKeyring keyring;
    ChangeHistory history{dir.filePath(s("history.sqlite"))};
    KeptPageMemory pageMemory{PageMemoryStore(PageMemoryStore::folderBeside(siteFile))};
    KeptReadTimes readTimes{ReadTimesStore(ReadTimesStore::fileBeside(siteFile))};
    FakeView view;
    std::unique_ptr<Watcher> watcher;
};

TEST_F(WatcherTest, LoadsTheListAndAlertsAChangeAtTheNextPassRecordedBeforeShown) {
    start();
    ASSERT_EQ(watcher->sites().count(), 2);
    fetcher.pages = {{s("http://a.test/"), s("one")}, {s("http://b.test/"), s("same")}};
    switchOn();
    nextPass();
    EXPECT_EQ(view.checking, (QStringList{s("http://a.test/"), s("http://b.test/")}));
    EXPECT_TRUE(view.alerts.isEmpty());

    fetcher.pages[s("http://a.test/")] = s("two");
    nextPass();
    EXPECT_EQ(view.alerts, QStringList{s("http://a.test/")});
    const QVector<HistoryRow> recorded = rows();
    ASSERT_FALSE(recorded.isEmpty());
    EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(), [](const HistoryRow& row) {
        return row.kind == StoredRecord::Kind::Change && row.url == s("http://a.test/");
    }));
    EXPECT_TRUE(view.on) << "keeping watching, a hit leaves monitoring on";
}

TEST_F(WatcherTest, APageThatCannotBeReadIsToldOnceAndOnceAgainWhenItIsBack) {
    start();
    fetcher.pages = {{s("http://b.test/"), s("same")}};
    switchOn();
    for (int pass = 0; pass < 5; ++pass) {
        nextPass();
    }
    EXPECT_EQ(notes.bodies.filter(s("http://a.test/ could not be read since")).size(), 1);
    EXPECT_EQ(watcher->sites().unreadableCount(), 1);
    EXPECT_EQ(fetcher.reads, 10) << "the page after the failing one is read at every pass";

    fetcher.pages[s("http://a.test/")] = s("back");
    nextPass();
    EXPECT_EQ(notes.bodies.filter(s("http://a.test/ can be read again")).size(), 1);
    EXPECT_EQ(watcher->sites().unreadableCount(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WatcherTest, AFailedAlertMailIsRecordedBesideItsPageNotTheFirstWithItsAddress) {
    // Two entries of one address, told apart by their text watched for.
    QVector<SiteItem> items;
    for (const char* text : {"absent", "present"}) {
        SiteOptions options;
        options.url = s("http://a.test/");
        options.notifyAnyChange = false;
        options.notifySpecificText = true;
        options.scanText = s(text);
        items.append({encodeSiteEntry(options), true});
    }
    QFile file(siteFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeSiteFile(items));
    file.close();
    view.alertOptionsSet.sendEmail = true;
    start();
    fetcher.pages = {{s("http://a.test/"), s("present here")}};
    switchOn();
    nextPass();

    ASSERT_EQ(view.alerts.size(), 1);
    EXPECT_TRUE(messages.shown.empty()) << "keeping watching, no box holds the pass";
    EXPECT_EQ(notes.bodies.filter(s("An e-mail alert was not sent: Error 7 refused")).size(), 1);
    EXPECT_EQ(view.status, s("An e-mail alert was not sent: Error 7 refused"));
    const QVector<HistoryRow> recorded = rows();
    const auto note = std::find_if(recorded.begin(), recorded.end(), [](const HistoryRow& row) {
        return row.kind == StoredRecord::Kind::NotDelivered;
    });
    ASSERT_NE(note, recorded.end());
    EXPECT_TRUE(note->summary.startsWith(s("Not delivered by e-mail: Error 7 refused")));
    const std::optional<StoredRecord> stored = history.load(note->id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->entry.scanText, s("present"));
}

TEST_F(WatcherTest, EndStopsTheClockAndLetsTheListGo) {
    start();
    fetcher.pages = {{s("http://a.test/"), s("one")}, {s("http://b.test/"), s("same")}};
    switchOn();
    ASSERT_TRUE(QFile::exists(siteFile + s(".lock")));
    watcher->end();
    EXPECT_FALSE(QFile::exists(siteFile + s(".lock")));
    EXPECT_FALSE(watcher->cycle().isTimerEnabled());
    const int reads = fetcher.reads;
    nextPass();
    EXPECT_EQ(fetcher.reads, reads);
}

TEST_F(WatcherTest, AChannelSecretTheKeyringCannotGiveIsNotAskedForAtEveryAlert) {
    settings.write(s("WebhookOn"), s("1"));
    int asked = 0;
    class CountingKeyring final : public SecretStore {
    public:
        explicit CountingKeyring(int& asked) : m_asked(asked) {}
        Read read(const QString&) override {
            ++m_asked;
            return {{}, s("locked")};
        }
        std::optional<QString> write(const QString&, const QString&) override { return {}; }

    private:
        int& m_asked;
    } counting(asked);
    start(counting);
    EXPECT_EQ(asked, 1) << "read at start for a channel that is on";
    watcher->channelSecret(ChannelId::Webhook);
    watcher->channelSecret(ChannelId::Webhook);
    EXPECT_EQ(asked, 1);
    watcher->channelSecret(ChannelId::Webhook, true);
    EXPECT_EQ(asked, 2) << "the Channels window asks again";
}

} // namespace
} // namespace orvedale::testing
