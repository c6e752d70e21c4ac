/*
 * Prepares the files a window starts from, builds the window on the fakes and plays user actions
 * on it. A test calls the write functions first and startWindow() after them, since the window
 * reads its settings and site list as it is built. The menu and alert helpers need that window.
 */
#include "tests/window/windowfixture.h"

#include "core/sites/sitefile.h"

#include <QAction>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QSettings>
#include <QTest>

namespace orvedale::testing {

WindowTest::WindowTest() = default;

WindowTest::~WindowTest() = default;

// Repeated calls add up: keys not named keep their value. The file is written at the latest when
// `ini` goes out of scope.
void WindowTest::writeSettings(const QMap<QString, QString>& values) {
    QSettings ini(settingsPath(), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it) {
        ini.setValue(QStringLiteral("Opt/") + it.key(), it.value());
    }
}

void WindowTest::writeSiteFile(const QByteArray& bytes) {
    QFile file(siteFilePath());
    // A failure here ends only this function, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void WindowTest::writeSites(const std::vector<std::pair<QString, bool>>& sites) {
    QVector<SiteItem> items;
    for (const auto& [url, ticked] : sites) {
        SiteOptions options;
        options.url = url;
        items.append({encodeSiteEntry(options), ticked});
    }
    writeSiteFile(encodeSiteFile(items));
}

QMap<QString, QString> WindowTest::storedSettings() const {
    QSettings ini(settingsPath(), QSettings::IniFormat);
    QMap<QString, QString> values;
    ini.beginGroup(QStringLiteral("Opt"));
    for (const QString& key : ini.childKeys()) {
        values.insert(key, ini.value(key).toString());
    }
    return values;
}

MainWindow& WindowTest::startWindow(PageFetcher* realFetcher, ChangeTest* realTest) {
    // Settings, services and window are made in this order because each is built from the one
    // before.
    settings = std::make_unique<SettingsStore>(settingsPath());
    services = std::make_unique<WindowServices>(clock, messages, *settings, programFolder());
    services->setFetcher(realFetcher ? *realFetcher : fetcher)
        .setChangeTest(realTest ? *realTest : changeTest)
        .setSoundPlayer(soundPlayer)
        .setEmail(realEmail ? nullptr : &email)
        .setMailTransport(mailTransport)
        .setNotifier(notifier)
        .setDesktop(desktop)
        .setTrayIcon(trayIcon)
        .setWebEngine(browser)
        .setNetwork(&network)
        .setSiteFilePath(siteFilePath())
        .setHistory(history);
    if (!realKeyring) {
        // Left out for the real keyring, so that the services use their own store.
        services->setSecrets(secrets);
    }
    window = std::make_unique<MainWindow>(services->build());
    return *window;
}

void WindowTest::chooseFromListMenu(int row, const char* action) {
    auto* list = control<QListView>("List1");
    const QRect shown = list->visualRect(list->model()->index(row, 0));
    // The click needs viewport coordinates and a row that is laid out and in view.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, shown.center());
    auto* menu = control<QMenu>("Rmenu");
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QLatin1String(action))->trigger();
    // trigger() runs the action without closing the menu, so it is closed here.
    menu->hide();
}

void WindowTest::raiseAlert() {
    // The texts are taken out of `hit`, so a second alert does not repeat them.
    window->watcher().alerts().raiseAlert(
        {window->editorOptions(), clock.now(), std::exchange(changeTest.hit, std::nullopt)});
}

} // namespace orvedale::testing
