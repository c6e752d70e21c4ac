// Figures for the main window, each from a fresh process:
//   start-up to the window shown (its first frame painted), without the browser engine and
//   started as Lumivar starts it, engine included; the engine's start at its first use,
//   start-up with 10,000 entries, memory of those entries, the same for one entry of 30 MB,
//   the time from a hit to the alert window shown,
//   and, engine included (a page with a running clock read in browser mode before), CPU and
//   wake-ups of the whole process tree while monitoring waits (W = 420, no pass), window shown
//   and hidden in the tray, offscreen and, run under xvfb-run, on X11.
// Usage: [xvfb-run -a] orvedale_window_bench [idle-seconds]
//   (default 60; each idle run first settles 15 s)
#include "bench/windowbenchsupport.h"
#include "core/clock.h"
#include "core/monitor/pageretrieval.h"
#include "core/monitor/simplescanfetcher.h"
#include "core/settingsstore.h"
#include "core/sites/siteentry.h"
#include "core/sites/sitefile.h"
#include "gui/desktop/systemalertservices.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/windowservices.h"
#include "tests/support/engineenvironment.h"
#include "tests/support/httptestserver.h"
#include "web/webengine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace orvedale;
using bench::FirstPaint;
using bench::SilentMessages;

namespace {

// The idle figures need no page: W = 420 leaves no pass in the time measured.
class NoFetch final : public PageFetcher {
public:
    FetchResult fetch(const SiteOptions&, const PageValidators&) override { return {}; }
};

// The longest gap between two ticks of a 10 ms timer while `work` runs, in ms.
template <class Work> qint64 longestStall(const Work& work) {
    QElapsedTimer since;
    since.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, since.elapsed() - last);
        last = since.elapsed();
    });
    ticks.start(10);
    work();
    longest = std::max(longest, since.elapsed() - last);
    return longest;
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// This process and every process below it (the engine's).
QList<int> processTree() {
    QHash<int, QList<int>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (numeric && stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            children[line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toInt()].append(pid);
        }
    }
    QList<int> tree;
    QList<int> pending = {int(getpid())};
    while (!pending.isEmpty()) {
        const int pid = pending.takeLast();
        tree.append(pid);
        pending += children.value(pid);
    }
    return tree;
}

// CPU time (exact, from the scheduler) and switches to the thread: each time it woke, or
// was preempted.
struct ThreadUse {
    qint64 cpuNanoseconds = 0;
    qint64 switches = 0;
};

qint64 firstNumber(const QString& path, const char* key = nullptr) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    qint64 total = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!key) {
            return line.split(' ').value(0).toLongLong();
        }
        if (line.contains(key)) {
            total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

// Every thread of the processes, by thread id.
QHash<QString, ThreadUse> threadUse(const QList<int>& processes) {
    QHash<QString, ThreadUse> use;
    for (const int pid : processes) {
        const QString tasks = QStringLiteral("/proc/%1/task/").arg(pid);
        for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            use[tid] = {firstNumber(tasks + tid + QStringLiteral("/schedstat")),
                        firstNumber(tasks + tid + QStringLiteral("/status"), "ctxt_switches:")};
        }
    }
    return use;
}

// What the threads used between two snapshots (threads begun meanwhile count in full).
ThreadUse usedBetween(const QHash<QString, ThreadUse>& before,
                      const QHash<QString, ThreadUse>& after, const QString& onlyThread = {}) {
    ThreadUse used;
    for (auto thread = after.cbegin(); thread != after.cend(); ++thread) {
        if (onlyThread.isEmpty() || thread.key() == onlyThread) {
            const ThreadUse earlier = before.value(thread.key());
            used.cpuNanoseconds += thread->cpuNanoseconds - earlier.cpuNanoseconds;
            used.switches += thread->switches - earlier.switches;
        }
    }
    return used;
}

void writeSites(const QString& path, int count, int scanTextMegabytes) {
    QVector<SiteItem> items;
    for (int i = 0; i < count; ++i) {
        SiteOptions options;
        options.url =
            QStringLiteral("https://shop%1.example/catalogue/item?id=%2").arg(i % 97).arg(i);
        options.scanText = QString(scanTextMegabytes << 20, QLatin1Char('x'));
        items.append({encodeSiteEntry(options), true});
    }
    SiteFile(path).save(items);
}

// Waits `settle` seconds, then measures `seconds`; prints the CPU share of the whole tree and
// the wake-ups of the main thread and of all threads, per second.
void printIdle(int settle, int seconds) {
    QTest::qWait(settle * 1000);
    // Found once: looking through every process of the system would count in the figure.
    const QList<int> tree = processTree();
    const QHash<QString, ThreadUse> before = threadUse(tree);
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = double(wall.elapsed()) / 1000.0;
    const QHash<QString, ThreadUse> after = threadUse(tree);
    const ThreadUse all = usedBetween(before, after);
    const ThreadUse main = usedBetween(before, after, QString::number(getpid()));
    std::printf("%.4f %.2f %.2f\n", 100.0 * double(all.cpuNanoseconds) / 1e9 / elapsed,
                double(main.switches) / elapsed, double(all.switches) / elapsed);
}

// Child: one figure from a fresh process (see runChild in main).
int child(QElapsedTimer& sinceMain, int argc, char** argv, const QString& mode, int value) {
    const bool engine = mode.startsWith(QLatin1String("engine")) ||
                        mode.startsWith(QLatin1String("idle")) ||
                        mode.startsWith(QLatin1String("first-read"));
    QTemporaryDir dir;
    if (engine) {
        testing::prepareEngineEnvironment();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    }
    QApplication app(argc, argv);
    const QString siteFile = dir.filePath(QStringLiteral("data.txt"));
    if (mode == QLatin1String("huge")) {
        writeSites(siteFile, 1, value);
    } else if (mode == QLatin1String("load")) {
        // Two entries of `value` MB: one in its scan text, one in its URL.
        SiteOptions longScanText;
        longScanText.url = QStringLiteral("https://shop.example/item");
        longScanText.scanText = QString(value << 20, QLatin1Char('x'));
        SiteOptions longUrl;
        longUrl.url =
            QStringLiteral("https://shop.example/") + QString(value << 20, QLatin1Char('y'));
        SiteFile(siteFile).save(
            {{encodeSiteEntry(longScanText), true}, {encodeSiteEntry(longUrl), true}});
    } else {
        writeSites(siteFile, mode == QLatin1String("startup") ? value : 1, 0);
    }
    const double beforeWindow = residentMegabytes();
    QElapsedTimer sinceWindow;
    sinceWindow.start();

    SystemClock clock;
    SilentMessages messages;
    SettingsStore settings(dir.filePath(QStringLiteral("s.conf")));
    NoFetch noFetch;
    TollakLauncher soundPlayer(QCoreApplication::applicationDirPath());
    ChangeHistory history(dir.filePath(QStringLiteral("history.sqlite")));
    // As Lumivar builds them, the engine's plugin beside the program; or none at all.
    WindowServices services(clock, messages, settings, QCoreApplication::applicationDirPath());
    if (!engine) {
        services.setFetcher(noFetch).setWebEngine(nullptr);
    }
    services.setSoundPlayer(soundPlayer)
        .setNetwork(nullptr)
        .setSiteFilePath(siteFile)
        .setHistory(history);
    MainWindow window(services.build());
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) ||
        !QTest::qWaitFor([&firstPaint] { return firstPaint.painted; })) {
        return 1;
    }
    if (mode == QLatin1String("huge")) {
        // From the window's making, as the file is written first; memory beyond the file's.
        std::printf("%lld %.2f %.2f\n", static_cast<long long>(sinceWindow.elapsed()),
                    residentMegabytes() - beforeWindow, peakResidentMegabytes());
        return 0;
    }
    if (mode == QLatin1String("load")) {
        // Each entry loaded into the editor as a click or a pass does: time, memory kept and
        // the process's peak; then a save (a mark cleared) must leave both entries whole.
        QFile file(siteFile);
        file.open(QIODevice::ReadOnly);
        const QByteArray before = file.readAll();
        file.close();
        for (int position = 0; position < 2; ++position) {
            const double resident = residentMegabytes();
            QElapsedTimer load;
            load.start();
            window.showChecking(window.watcher().sites().at(position));
            QCoreApplication::processEvents();
            std::printf("%lld %.2f ", static_cast<long long>(load.elapsed()),
                        residentMegabytes() - resident);
        }
        auto& sites = window.watcher().sites();
        sites.setData(sites.index(1), Qt::Unchecked, Qt::CheckStateRole);
        sites.setData(sites.index(1), Qt::Checked, Qt::CheckStateRole);
        file.open(QIODevice::ReadOnly);
        std::printf("%.2f %s\n", peakResidentMegabytes(),
                    file.readAll() == before ? "whole" : "CHANGED");
        return 0;
    }
    if (mode == QLatin1String("describe")) {
        // The window's widget tree, for the bare window to build the same.
        std::vector<QWidget*> order{&window};
        for (size_t i = 0; i < order.size(); ++i) {
            for (QObject* child : order[i]->children()) {
                if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) {
                    order.push_back(widget);
                }
            }
        }
        for (size_t i = 0; i < order.size(); ++i) {
            QWidget* widget = order[i];
            const auto parent = std::find(order.begin(), order.end(), widget->parentWidget());
            const QVariant text = widget->property("text").isValid() ? widget->property("text")
                                                                     : widget->property("title");
            const QRect place = widget->geometry();
            const QMetaObject* qtClass = widget->metaObject();
            while (!QByteArray(qtClass->className()).startsWith('Q')) {
                qtClass = qtClass->superClass();
            }
            std::printf(
                "%d\t%s\t%d\t%d\t%d\t%d\t%s\t%s\n", i == 0 ? -1 : int(parent - order.begin()),
                qtClass->className(), place.x(), place.y(), place.width(), place.height(),
                qPrintable(text.toString().simplified()), widget->isHidden() ? "hidden" : "shown");
        }
        return 0;
    }
    if (mode == QLatin1String("startup") || mode == QLatin1String("engine")) {
        const long long shown = sinceMain.elapsed();
        QElapsedTimer firstUse;
        firstUse.start();
        if (engine) {
            services.webEngine()->prepare();
        }
        std::printf("%lld %.2f %lld\n", shown, residentMegabytes(),
                    static_cast<long long>(firstUse.elapsed()));
        return 0;
    }
    if (mode == QLatin1String("alert")) {
        // From the hit to the alert window shown; no e-mail. The sound start is included.
        QElapsedTimer hit;
        hit.start();
        window.watcher().alerts().raiseAlert(
            {window.editorOptions(), QDateTime::currentDateTime(), std::nullopt});
        const bool shown = QTest::qWaitForWindowExposed(window.alerts().alertWindow());
        std::printf("%.2f\n", shown ? double(hit.nsecsElapsed()) / 1e6 : -1.0);
        return 0;
    }
    // Idle: a page read in browser mode first, so the engine holds it as after a pass. Like
    // many live pages, it runs a clock that ticks ten times a second.
    testing::HttpTestServer server;
    server.page(QStringLiteral("/page"),
                "<html><body><p>A page being watched</p><p id=clock></p><script>setInterval("
                "function() { document.getElementById('clock').textContent = new Date() }, "
                "100)</script></body></html>");
    SiteOptions watched;
    watched.url = server.url(QStringLiteral("/page"));
    if (mode.startsWith(QLatin1String("first-read"))) {
        // The engine started at its first read, or ahead of it once the window is up.
        if (mode == QLatin1String("first-read-prepared")) {
            QTest::qWait(2000);
        }
        std::printf("%lld\n", static_cast<long long>(longestStall([&services, &watched] {
                        services.fetcher().fetch(watched, {});
                    })));
        return 0;
    }
    if (services.fetcher().fetch(watched, {}).text.isEmpty()) {
        return 1;
    }
    window.findChild<QRadioButton*>(QStringLiteral("Option1"))->click();
    if (mode == QLatin1String("idle-hidden")) {
        // As "Minimize to System Tray" does (the offscreen platform has no tray).
        window.hide();
    }
    printIdle(15, value);
    return 0;
}

QStringList runChild(const QString& self, const QStringList& args,
                     const QString& platform = QStringLiteral("offscreen")) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    process.setProcessEnvironment(environment);
    process.start(self, args);
    process.waitForFinished(-1);
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        return child(sinceMain, 1, argv, QString::fromLatin1(argv[2]), std::atoi(argv[3]));
    }
    const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const QString self = QString::fromLocal8Bit(argv[0]);
    const auto figure = [&self](const char* mode, int value) {
        // On the platform this run was given (offscreen unless another was).
        return runChild(self,
                        {QStringLiteral("--child"), QLatin1String(mode), QString::number(value)},
                        qEnvironmentVariable("QT_QPA_PLATFORM"));
    };

    // Medians of 5 fresh starts each, alternating.
    std::vector<double> without;
    std::vector<double> with;
    std::vector<double> firstUse;
    for (int i = 0; i < 5; ++i) {
        without.push_back(figure("startup", 0).value(0).toDouble());
        const QStringList engine = figure("engine", 0);
        with.push_back(engine.value(0).toDouble());
        firstUse.push_back(engine.value(2).toDouble());
    }
    for (auto* values : {&without, &with, &firstUse}) {
        std::sort(values->begin(), values->end());
    }
    std::printf("start-up to window shown, without the engine:  %.0f ms\n", without[2]);
    std::printf("start-up to window shown, as Lumivar starts:   %.0f ms (%.2fx); the engine "
                "starts at its first use: %.0f ms\n",
                with[2], with[2] / without[2], firstUse[2]);
    // The floor: the same widgets in a program linked with Qt Widgets alone.
    QProcess describe;
    describe.start(self,
                   {QStringLiteral("--child"), QStringLiteral("describe"), QStringLiteral("0")});
    describe.waitForFinished(-1);
    QTemporaryFile tree;
    tree.open();
    tree.write(describe.readAllStandardOutput());
    tree.flush();
    std::vector<double> bare;
    for (int i = 0; i < 5; ++i) {
        QProcess process;
        process.start(QFileInfo(self).path() + QStringLiteral("/orvedale_barewindow"),
                      {tree.fileName()});
        process.waitForFinished(-1);
        bare.push_back(process.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(bare.begin(), bare.end());
    std::printf("a bare window of the same widgets, Qt Widgets alone: %.0f ms; as Lumivar "
                "starts %.2fx\n",
                bare[2], with[2] / bare[2]);
    std::vector<double> cold;
    std::vector<double> prepared;
    for (int i = 0; i < 5; ++i) {
        cold.push_back(figure("first-read", 0).value(0).toDouble());
        prepared.push_back(figure("first-read-prepared", 0).value(0).toDouble());
    }
    std::sort(cold.begin(), cold.end());
    std::sort(prepared.begin(), prepared.end());
    std::printf("longest main-thread stall at the first browser read: %.0f ms with the engine "
                "started once the window is up (%.0f ms when it starts at the read)\n",
                prepared[2], cold[2]);

    const QStringList empty = figure("startup", 0);
    const QStringList full = figure("startup", 10000);
    std::printf("start-up to window shown, 10,000 entries:      %s ms\n",
                qPrintable(full.value(0)));
    std::printf("memory of 10,000 entries beyond the empty list: %.2f MB (%.2f MB in all)\n",
                full.value(1).toDouble() - empty.value(1).toDouble(), full.value(1).toDouble());

    const QStringList huge = figure("huge", 30);
    const QStringList small = figure("huge", 0);
    std::printf("window made and shown, one entry of 30 MB:      %s ms (one small entry: %s ms)\n",
                qPrintable(huge.value(0)), qPrintable(small.value(0)));
    std::printf("memory added by making the window, 30 MB entry: %.2f MB (small entry: %.2f MB; "
                "peak of the process %.2f MB)\n",
                huge.value(1).toDouble(), small.value(1).toDouble(), huge.value(2).toDouble());

    const QStringList load = figure("load", 30);
    std::printf("an entry with a 30 MB scan text loaded into the editor: %s ms, %.2f MB kept\n",
                qPrintable(load.value(0)), load.value(1).toDouble());
    std::printf("an entry with a 30 MB URL loaded into the editor:       %s ms, %.2f MB kept\n",
                qPrintable(load.value(2)), load.value(3).toDouble());
    std::printf("peak of the process: %.2f MB; after a save the file holds both entries %s\n",
                load.value(4).toDouble(), qPrintable(load.value(5)));

    const QStringList alert = figure("alert", 0);
    std::printf("from the hit to the alert window shown:        %s ms\n",
                qPrintable(alert.value(0)));

    // On X11 too when there is a display (xvfb-run): waking a window's process costs more there.
    QStringList platforms = {QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        platforms << QStringLiteral("xcb");
    }
    for (const QString& platform : platforms) {
        for (const char* mode : {"idle-visible", "idle-hidden"}) {
            const QStringList idle = runChild(
                self,
                {QStringLiteral("--child"), QLatin1String(mode), QString::number(idleSeconds)},
                platform);
            std::printf("while monitoring waits (W = 420), window %s, %s, %d s, engine included: "
                        "%s %% of one core; wake-ups %s/s main thread, %s/s all threads\n",
                        QByteArray(mode) == "idle-visible" ? "shown      " : "in the tray",
                        qPrintable(platform), idleSeconds, qPrintable(idle.value(0)),
                        qPrintable(idle.value(1)), qPrintable(idle.value(2)));
        }
    }
    return 0;
}
