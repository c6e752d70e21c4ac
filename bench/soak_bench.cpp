// A soak of "Keep watching": many passes over 50 pages on a local server that change and fail
// at random (seeded), read in Simple Scan mode through the watcher, the real change test and
// retrieval, with time compressed (W = 1, a clock that jumps). Prints missed changes and false
// alerts (goal 0 each), notifications per failure episode of three passes or more (goal 1 + 1)
// and memory from pass 100 to the last (goal under +5 %).
// Usage: orvedale_soak_bench [passes] [seed]   (default 1000 passes, seed 1)
#include "core/monitor/changetester.h"
#include "core/monitor/simplescanfetcher.h"
#include "core/sites/siteentry.h"
#include "core/watch/watcher.h"
#include "tests/support/fakeclock.h"
#include "tests/support/httptestserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <random>
#include <unistd.h>

using namespace orvedale;

namespace {

constexpr int kPages = 50;

class SilentMessages final : public MessageBoxes {
public:
    void showMessage(const QString& text, const QString&) override {
        ++shown;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool askYesNo(const QString&, const QString&) override { return true; }
    int shown = 0;
};

class NoSound final : public SoundPlayerLauncher {
public:
    bool start(const QString&) override { return true; }
};

class NoMail final : public EmailSender {
public:
    std::optional<QString> sendEmail(const Page&) override { return std::nullopt; }
    std::optional<QString> sendNotice(const QString&, const QString&) override {
        return std::nullopt;
    }
};

class NoSecrets final : public SecretStore {
public:
    Read read(const QString&) override { return {}; }
    std::optional<QString> write(const QString&, const QString&) override { return {}; }
};

// Monitoring on, W = 1, keeping watching, no sound.
class SoakView final : public WatcherView {
public:
    bool isMonitoringOn() const override { return on; }
    void selectOff() override { on = false; }
    QString waitText() const override { return QStringLiteral("1"); }
    void setWaitText(const QString&) override {}
    void showChecking(const WatchedPage&) override {}
    AlertOptions alertOptions() const override { return {false, false, {}, false, true}; }
    PageTextFiles pageTextFiles() const override { return {}; }
    EmailSettings emailSettings() const override { return {}; }
    void setStatus(const QString&) override {}
    void refreshTray() override {}
    bool on = true;
};

// What the user would be told: alerts, pages that cannot be read, pages back.
class Told final : public AlertView, public DesktopNotifier {
public:
    void showAlert(const ShownAlert& alert, bool) override { ++alerts[alert.url]; }
    void notify(const QString&, const QString& body) override {
        const QString url = body.section(QLatin1Char(' '), 0, 0);
        if (body.contains(QLatin1String(" could not be read since "))) {
            ++down[url];
        } else if (body.endsWith(QLatin1String(" can be read again"))) {
            ++up[url];
        }
    }
    QHash<QString, int> alerts, down, up;
};

// Simple Scan, noting what each read gave: the changes the window should alert, and the runs
// of failed reads.
class NotingFetcher final : public PageFetcher {
public:
    FetchResult fetch(const SiteOptions& site, const PageValidators&) override {
        Page& page = pages[site.url];
        try {
            QString text = simpleScan.fetch(site.url);
            if (page.read && *page.read != text) {
                ++expectedAlerts[site.url];
            }
            page.read = text;
            if (page.failedInARow >= Unreadable::kPassesBeforeTelling) {
                ++longEpisodesEnded;
            }
            page.failedInARow = 0;
            return {text, false, false, {}, {}};
        } catch (const RuntimeError&) {
            if (++page.failedInARow == Unreadable::kPassesBeforeTelling) {
                ++longEpisodes;
            }
            throw;
        }
    }
    struct Page {
        std::optional<QString> read;
        int failedInARow = 0;
    };
    SimpleScanFetcher simpleScan{{2000}};
    QHash<QString, Page> pages;
    QHash<QString, int> expectedAlerts;
    int longEpisodes = 0;
    int longEpisodesEnded = 0;
};

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return double(statm.readLine().split(' ').value(1).toLongLong()) *
           double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// What the program has allocated and not freed, apart from what the C library keeps.
double heapMegabytes() {
    return double(mallinfo2().uordblks) / 1e6;
}

int sum(const QHash<QString, int>& counts) {
    int total = 0;
    for (const int count : counts) {
        total += count;
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int passes = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::mt19937 random(argc > 2 ? unsigned(std::atoi(argv[2])) : 1u);
    std::uniform_real_distribution<double> chance(0.0, 1.0);

    testing::HttpTestServer server;
    QTemporaryDir dir;
    QVector<SiteItem> items;
    std::vector<int> versions(kPages, 0);
    std::vector<int> failingFor(kPages, 0); // passes left in a failure episode
    const auto path = [](int page) { return QStringLiteral("/page%1").arg(page); };
    const auto serve = [&](int page) {
        if (failingFor[page] > 0) {
            server.route(path(page), {503, "text/html", "", {}, false});
        } else {
            server.page(path(page), "<html><body><p>Page " + QByteArray::number(page) +
                                        ", version " + QByteArray::number(versions[page]) +
                                        "</p></body></html>");
        }
    };
    for (int page = 0; page < kPages; ++page) {
        SiteOptions options;
        options.url = server.url(path(page));
        options.simpleScan = true;
        items.append({encodeSiteEntry(options), true});
        serve(page);
    }
    const QString siteFile = dir.filePath(QStringLiteral("data.txt"));
    QFile list(siteFile);
    if (!list.open(QIODevice::WriteOnly) || list.write(encodeSiteFile(items)) < 0) {
        std::fprintf(stderr, "the site list could not be written\n");
        return 1;
    }
    list.close();

    testing::FakeClock clock;
    SilentMessages messages;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.conf")));
    NotingFetcher fetcher;
    ChangeTester changeTest;
    NoSound sound;
    NoMail mail;
    Told told;
    NoSecrets secrets;
    ChangeHistory history(dir.filePath(QStringLiteral("history.sqlite")));
    KeptPageMemory pageMemory(PageMemoryStore(PageMemoryStore::folderBeside(siteFile)));
    KeptReadTimes readTimes(ReadTimesStore(ReadTimesStore::fileBeside(siteFile)));
    Watcher watcher({clock,
                     messages,
                     settings,
                     fetcher,
                     changeTest,
                     sound,
                     &mail,
                     {},
                     told,
                     nullptr,
                     siteFile,
                     history,
                     pageMemory,
                     readTimes,
                     secrets});
    SoakView view;
    watcher.attach(view, told);
    watcher.load();
    watcher.switchOn(false);

    double atPass100 = 0;
    double heapAtPass100 = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        for (int page = 0; page < kPages; ++page) {
            if (failingFor[page] > 0) {
                --failingFor[page];
            } else if (chance(random) < 0.01) {
                failingFor[page] = 1 + int(chance(random) * 6); // 1 to 6 passes
            }
            if (chance(random) < 0.03) {
                ++versions[page];
            }
            serve(page);
        }
        // One tick ends the wait; the pass then pauses a second after each entry.
        clock.advanceSeconds(1 + kPages);
        if (pass == 100) {
            atPass100 = residentMegabytes();
            heapAtPass100 = heapMegabytes();
        }
    }
    const double atEnd = residentMegabytes();
    const double heapAtEnd = heapMegabytes();

    int missed = 0;
    int falseAlerts = 0;
    for (auto it = fetcher.expectedAlerts.cbegin(); it != fetcher.expectedAlerts.cend(); ++it) {
        const int alerted = told.alerts.value(it.key());
        missed += std::max(it.value() - alerted, 0);
    }
    for (auto it = told.alerts.cbegin(); it != told.alerts.cend(); ++it) {
        falseAlerts += std::max(it.value() - fetcher.expectedAlerts.value(it.key()), 0);
    }
    std::printf("%d passes over %d pages (Simple Scan, Keep watching, W = 1): %d reads\n", passes,
                kPages, passes * kPages);
    std::printf("changes read: %d; alerts: %d; missed changes: %d; false alerts: %d\n",
                sum(fetcher.expectedAlerts), sum(told.alerts), missed, falseAlerts);
    std::printf("failure episodes of 3 passes or more: %d (%d ended); notifications: %d "
                "'could not be read', %d 'can be read again'; message boxes: %d\n",
                fetcher.longEpisodes, fetcher.longEpisodesEnded, sum(told.down), sum(told.up),
                messages.shown);
    std::printf("memory: %.1f MB at pass 100, %.1f MB at pass %d (%+.1f %%)\n", atPass100, atEnd,
                passes, 100.0 * (atEnd - atPass100) / atPass100);
    std::printf("heap in use: %.2f MB at pass 100, %.2f MB at pass %d\n", heapAtPass100, heapAtEnd,
                passes);
    return 0;
}
