#include "app/atonce.h"
#include "common/publisher.h"
#include "core/clock.h"
#include "core/monitor/changetester.h"
#include "core/monitor/simplescanfetcher.h"
#include "core/settingsstore.h"
#include "core/sites/sitefile.h"
#include "gui/mainwindow.h"
#include "gui/singleinstance.h"
#include "gui/systemalertservices.h"
#include "gui/systemdesktop.h"
#include "gui/systemnetwork.h"
#include "gui/widgetmessageboxes.h"
#include "web/browsercontrol.h"
#include "web/browserfetcher.h"
#include "web/pageretrieval.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    using namespace orvedale;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const LumivarCommandLine commandLine(arguments);
    // Whatever started it (the build folder, the bin link, the menu), the program has one name:
    // the browser's stored data and the single-instance lock go by it.
    QCoreApplication::setApplicationName(QStringLiteral("Lumivar"));
    if (commandLine.action() != LumivarCommandLine::Action::OpenWindow) {
        QCoreApplication app(argc, argv);
        return runAtOnce(commandLine);
    }

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QLatin1String(publisher::kDesktopFileId));
    SingleInstance instance(SingleInstance::userFolder());
    if (!instance.claim()) {
        const SingleInstance::HandOver handOver =
            instance.handOver({!commandLine.minimized(), commandLine.monitor()});
        std::fputs(qPrintable(handOver.report + QLatin1Char('\n')),
                   handOver.answered ? stdout : stderr);
        return handOver.answered ? 0 : 1;
    }

    const QString programFolder = QCoreApplication::applicationDirPath();
    SystemClock clock;
    WidgetMessageBoxes messages;
    SettingsStore settings(SettingsStore::defaultFilePath());

    // Cookies and cache persist, so pages behind a login stay readable.
    BrowserControl browser(QStringLiteral("Orvedale"));
    BrowserFetcher browserFetcher(browser);
    SimpleScanFetcher simpleScan;
    PageRetrieval retrieval(browserFetcher, simpleScan, messages);
    ChangeTester changeTest(messages);
    TollakLauncher soundPlayer(programFolder);
    FreedesktopNotifier notifier;
    SystemDesktop desktop;
    const QIcon icon = productIcon();
    SystemTrayIcon trayIcon(icon);
    SystemNetwork network(clock);
    QApplication::setWindowIcon(icon);
    ChangeHistory history(ChangeHistory::defaultFilePath());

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
                       &network,
                       programFolder,
                       SiteFile::locate(programFolder),
                       history});
    messages.setParentWindow(&window);
    instance.serve([&window](const LaterStart& start) {
        return window.answerLaterStart(start.bringForward, start.monitor);
    });
    window.showAtStart(commandLine.minimized(), commandLine.monitor());
    return app.exec();
}
