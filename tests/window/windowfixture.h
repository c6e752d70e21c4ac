#pragma once

#include "core/sites/siteentry.h"
#include "gui/controls/heldtext.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/windowservices.h"
#include "tests/support/fakeclock.h"
#include "tests/support/fakemessageboxes.h"
#include "web/webengine.h"

#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace orvedale::testing {

// Records each fetch and hands back a text the test chooses.
class RecordingFetcher final : public PageFetcher {
public:
    struct Call {
        QString url;
        QDateTime at;
    };
    explicit RecordingFetcher(const Clock& clock) : m_clock(clock) {}
    FetchResult fetch(const SiteOptions& site, const PageValidators&) override {
        calls.push_back({site.url, m_clock.now()});
        if (onFetch) {
            onFetch(int(calls.size()));
        }
        return {text, false, false, {}, {}};
    }
    QStringList urls() const {
        QStringList result;
        for (const Call& call : calls) {
            result << call.url;
        }
        return result;
    }

    // Each address reads as `pages` says; one it lacks cannot be read (refused).
    void serve(const QMap<QString, QString>& pages) {
        onFetch = [this, &pages](int) {
            const QString& url = calls.back().url;
            if (!pages.contains(url)) {
                throw RuntimeError(
                    url + QStringLiteral(" could not be read: net::ERR_CONNECTION_REFUSED"));
            }
            text = pages.value(url);
        };
    }

    std::vector<Call> calls;
    QString text;
    std::function<void(int callNumber)> onFetch;

private:
    const Clock& m_clock;
};

class ScriptedChangeTest final : public ChangeTest {
public:
    QString normalise(const QString& text, const SiteOptions&) override { return text; }
    TestStep test(const QString&, int position, const WatchedPage& page, bool) override {
        testedPositions.push_back(position);
        if (position != hitPosition) {
            return {TestOutcome::NoHit, page.memory, std::nullopt, {}};
        }
        return {TestOutcome::Hit, page.memory, std::exchange(hit, std::nullopt), {}};
    }
    std::optional<HitTexts> hit;      // handed to the next alert
    std::vector<int> testedPositions; // entry keys: positions of the list as first loaded
    int hitPosition = -1;
};

class FakeDesktop final : public Desktop {
public:
    void openInBrowser(const QString& address) override { opened << address; }
    void exitNow() override { ++exits; }
    QString chooseSaveFile(QWidget*, const QString&, const QString&) override { return saveTo; }
    QString chooseOpenFile(QWidget*, const QString&) override { return openFrom; }
    QStringList opened;
    QString saveTo;   // what the user picks when asked where to save
    QString openFrom; // what the user picks when asked what to read
    int exits = 0;
};

class FakeTrayIcon final : public TrayIcon {
public:
    bool isAvailable() const override { return available; }
    void showIcon(const QString& tip) override {
        ++shows;
        this->tip = tip;
    }
    void setWarning(bool on) override { warning = on; }
    void press() { Q_EMIT buttonPressed(); }
    bool available = true;
    bool warning = false;
    int shows = 0;
    QString tip;
};

class FakeSoundPlayer final : public SoundPlayerLauncher {
public:
    bool start(const QString& argumentText) override {
        starts << argumentText;
        return startable;
    }
    QStringList starts;
    bool startable = true;
};

class CountingEmail final : public EmailSender {
public:
    std::optional<QString> sendEmail(const Page& page) override {
        ++mails;
        changes << page.changes;
        return std::nullopt;
    }
    std::optional<QString> sendNotice(const QString& subject, const QString&) override {
        notices << subject;
        return std::nullopt;
    }
    QStringList notices;
    QStringList changes;
    int mails = 0;
};

class FakeNetwork final : public NetworkState {
public:
    bool isDown() const override { return down; }
    bool down = false;
};

class RecordingNotifier final : public DesktopNotifier {
public:
    void notify(const QString&, const QString& body) override { bodies << body; }
    QStringList bodies;
};

// A keyring in memory; `available` false stands for a desktop without one.
class FakeSecrets final : public SecretStore {
public:
    Read read(const QString& key) override {
        if (!available) {
            return {{}, QStringLiteral("no keyring")};
        }
        return {kept.value(key), std::nullopt};
    }
    std::optional<QString> write(const QString& key, const QString& value) override {
        if (!available) {
            return QStringLiteral("no keyring");
        }
        kept.insert(key, value);
        return std::nullopt;
    }
    QMap<QString, QString> kept;
    bool available = true;
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    QString programFolder() const { return dir.path(); }
    QString settingsPath() const { return dir.filePath(QStringLiteral("Orvedale 2.1.conf")); }
    // Beside the program, or where an installed program keeps it.
    QString siteFilePath() const {
        return dir.filePath(siteListElsewhere ? QStringLiteral("data/data.txt")
                                              : QStringLiteral("data.txt"));
    }

    void writeSettings(const QMap<QString, QString>& values);
    void writeSiteFile(const QByteArray& bytes);
    // A list of entries for the given URLs, ticked or not, in any-change mode.
    void writeSites(const std::vector<std::pair<QString, bool>>& sites);
    QMap<QString, QString> storedSettings() const;

    // The window with the recording fakes, or with the real fetch step and change test given.
    MainWindow& startWindow(PageFetcher* realFetcher = nullptr, ChangeTest* realTest = nullptr);
    // An alert as if the page in the editor had hit now, with the texts `changeTest.hit` holds.
    void raiseAlert();
    // The text the entry with a key is compared with, or none yet.
    const QString* baseline(int key) const {
        const WatchedPage* page = window->watcher().sites().page(key);
        return page && page->memory.baseline ? &*page->memory.baseline : nullptr;
    }

    // An action of the site list's menu, opened with the right button on the entry of a row.
    void chooseFromListMenu(int row, const char* action);

    template <class Control> Control* control(const char* name) const {
        Control* found = window->findChild<Control*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir dir;
    FakeClock clock;
    FakeMessageBoxes messages;
    RecordingFetcher fetcher{clock};
    ScriptedChangeTest changeTest;
    FakeSoundPlayer soundPlayer;
    CountingEmail email;
    RecordingNotifier notifier;
    FakeDesktop desktop;
    FakeTrayIcon trayIcon;
    FakeNetwork network;
    FakeSecrets secrets;
    WebEngine* browser = nullptr;   // set before startWindow for tests of the web display
    bool realEmail = false;         // mail through SMTP instead of counting
    bool realKeyring = false;       // the desktop's Secret Service instead of `secrets`
    bool siteListElsewhere = false; // not in the program's folder
    MailTransportOptions mailTransport;
    std::unique_ptr<SettingsStore> settings;
    ChangeHistory history{dir.filePath(QStringLiteral("history/history.sqlite"))};
    // Every part replaced: it makes only the page memory beside the site file.
    std::unique_ptr<WindowServices> services;
    std::unique_ptr<MainWindow> window;
};

} // namespace orvedale::testing
