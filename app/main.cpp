#include "app/atonce.h"
#include "app/windowmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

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
    // No application object yet: the window's module makes its own.
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    QLibrary window(QDir(folder).filePath(QStringLiteral("plugins/orvedale-window.so")));
    const auto run =
        reinterpret_cast<decltype(&orvedaleWindowMain)>(window.resolve("orvedaleWindowMain"));
    if (!run) {
        std::fprintf(stderr, "Lumivar: the window cannot be opened: %s. Reinstall Orvedale.\n",
                     qPrintable(window.errorString()));
        return 1;
    }
    return run(argc, argv, commandLine.minimized(), commandLine.monitor());
}
