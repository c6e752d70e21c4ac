// Draws the main window, with a few sites listed, into a PNG for the README.
// Run through scripts/screenshot.sh, under Xvfb.
#include "core/clock.h"
#include "core/messageboxes.h"
#include "core/settingsstore.h"
#include "core/sites/siteentry.h"
#include "core/sites/sitefile.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/windowservices.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace orvedale;

namespace {

class NoMessages final : public MessageBoxes {
public:
    void showMessage(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return false; }
};

class NoFetch final : public PageFetcher {
public:
    FetchResult fetch(const SiteOptions&, const PageValidators&) override { return {}; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvedale_screenshot OUTPUT.png\n");
        return 2;
    }
    QTemporaryDir dir;
    QVector<SiteItem> sites;
    for (const char* url :
         {"https://shop.orvedale.example/camera", "https://news.orvedale.example/",
          "https://tickets.orvedale.example/concert", "https://orvedale.example/blog"}) {
        SiteOptions options;
        options.url = QString::fromLatin1(url);
        sites.append({encodeSiteEntry(options), sites.size() != 2});
    }
    const QString siteFile = dir.filePath(QStringLiteral("data.txt"));
    SiteFile(siteFile).save(sites);

    SystemClock clock;
    NoMessages messages;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.conf")));
    NoFetch fetcher;
    ChangeHistory history(dir.filePath(QStringLiteral("history.sqlite")));
    WindowServices services(clock, messages, settings, QStringLiteral("/opt/orvedale"));
    services.setFetcher(fetcher)
        .setWebEngine(nullptr)
        .setNetwork(nullptr)
        .setSiteFilePath(siteFile)
        .setHistory(history);
    MainWindow window(services.build());
    window.findChild<QLabel*>(QStringLiteral("Label44"))
        ->setText(QStringLiteral(" Last Checked at \r\n  12/16/26 9:05:07 PM"));
    window.findChild<QPushButton*>(QStringLiteral("Command10"))->click();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    QTest::qWait(200);
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
