// The window as a module of its own, opened by Lumivar only to open the window: the commands that
// end at once never map Qt Widgets, the desktop's services or the keyring.
#include "app/windowmain.h"

#include "common/publisher.h"
#include "core/clock.h"
#include "core/settingsstore.h"
#include "gui/desktop/endsignals.h"
#include "gui/desktop/producticon.h"
#include "gui/desktop/singleinstance.h"
#include "gui/desktop/widgetmessageboxes.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/windowservices.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

extern "C" Q_DECL_EXPORT int orvedaleWindowMain(int argc, char** argv, bool minimized,
                                                bool monitor) {
    using namespace orvedale;
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QLatin1String(publisher::kDesktopFileId));
    SingleInstance instance(SingleInstance::userFolder());
    if (!instance.claim()) {
        const SingleInstance::HandOver handOver = instance.handOver({!minimized, monitor});
        std::fputs(qPrintable(handOver.report + QLatin1Char('\n')),
                   handOver.answered ? stdout : stderr);
        return handOver.answered ? 0 : 1;
    }

    const QString programFolder = QCoreApplication::applicationDirPath();
    SystemClock clock;
    WidgetMessageBoxes messages;
    SettingsStore settings(SettingsStore::defaultFilePath());

    // Before the list is taken: a session that ends meanwhile (a box of the start may be open)
    // ends the program as soon as the window can let the list go.
    EndSignals endSignals;
    MainWindow* ending = nullptr;
    bool endWanted = false;
    QObject::connect(&endSignals, &EndSignals::received, [&ending, &endWanted] {
        if (ending) {
            ending->endProgram();
        } else {
            endWanted = true;
        }
    });
    QApplication::setWindowIcon(productIcon());
    WindowServices services(clock, messages, settings, programFolder);
    MainWindow window(services.build());
    ending = &window;
    messages.setParentWindow(&window);
    instance.serve([&window](const LaterStart& start) {
        return window.answerLaterStart(start.bringForward, start.monitor);
    });
    if (endWanted) {
        QTimer::singleShot(0, &window, &MainWindow::endProgram);
    }
    window.showAtStart(minimized, monitor);
    return app.exec();
}
