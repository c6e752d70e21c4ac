#include "app/clock.h"
#include "app/mainwindow.h"
#include "app/placeholderservices.h"
#include "app/settingsstore.h"
#include "app/widgetmessageboxes.h"
#include "sites/sitefile.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    using namespace orvedale;

    const QString programFolder = QCoreApplication::applicationDirPath();
    SystemClock clock;
    WidgetMessageBoxes messages;
    SettingsStore settings(SettingsStore::defaultFilePath());
    PendingPageFetcher fetcher;
    PendingChangeTest changeTest;
    PendingTray tray;
    PendingAlerts alerts;

    MainWindow window({clock, messages, settings, fetcher, changeTest, tray, alerts, programFolder,
                       SiteFile::locate(programFolder)});
    messages.setParentWindow(&window);
    window.show();
    return app.exec();
}
