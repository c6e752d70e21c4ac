#include "alerts/systemalertservices.h"
#include "app/clock.h"
#include "app/mainwindow.h"
#include "app/settingsstore.h"
#include "app/systemdesktop.h"
#include "app/widgetmessageboxes.h"
#include "monitor/browsercontrol.h"
#include "monitor/browserfetcher.h"
#include "monitor/changetester.h"
#include "monitor/pageretrieval.h"
#include "monitor/simplescanfetcher.h"
#include "sites/sitefile.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    using namespace orvedale;

    const QString programFolder = QCoreApplication::applicationDirPath();
    SystemClock clock;
    WidgetMessageBoxes messages;
    SettingsStore settings(SettingsStore::defaultFilePath());

    // Cookies and cache persist, so pages behind a login stay readable.
    BrowserControl browser(QStringLiteral("Orvedale"));
    BrowserFetcher browserFetcher(browser, clock);
    SimpleScanFetcher simpleScan;
    PageRetrieval retrieval(browserFetcher, simpleScan, messages);
    ChangeTester changeTest(messages);
    TollakLauncher soundPlayer(programFolder);
    FreedesktopNotifier notifier;
    SystemDesktop desktop;
    const QIcon icon = productIcon();
    SystemTrayIcon trayIcon(icon);
    QApplication::setWindowIcon(icon);

    MainWindow window({clock,
                       messages,
                       settings,
                       retrieval,
                       changeTest,
                       soundPlayer,
                       nullptr,
                       {},
                       notifier,
                       desktop,
                       trayIcon,
                       &browser,
                       programFolder,
                       SiteFile::locate(programFolder)});
    messages.setParentWindow(&window);
    window.show();
    return app.exec();
}
