// The real Lumivar process: its command line, and one process per user.
#include "core/datetimetext.h"
#include "core/history/changehistory.h"
#include "core/sites/pagefile.h"
#include "core/sites/pageimport.h"
#include "core/start/autostart.h"
#include "gui/desktop/singleinstance.h"
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

const QString kLumivar = QStringLiteral(LUMIVAR_PATH);

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// A user of their own: home, XDG folders and runtime folder in a temporary folder.
class TestUser {
public:
    TestUser() {
        for (const char* name : {"config", "data", "cache", "home", "bin"}) {
            QDir(root.path()).mkpath(QLatin1String(name));
        }
        QDir(root.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path(const char* name) const { return root.filePath(QLatin1String(name)); }
    QString autostartEntry() const {
        return path("config") + QStringLiteral("/autostart/example.orvedale.Lumivar.desktop");
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path("home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("PATH"), path("bin") + QLatin1Char(':') +
                                                       environment.value(QStringLiteral("PATH")));
        return environment;
    }

    void prepare(QProcess& process, const QStringList& arguments,
                 const QString& program = kLumivar) const {
        process.setProcessEnvironment(environment());
        process.setProgram(program);
        process.setArguments(arguments);
    }

    // For a process that is waited for by blocking: it must not need this process's events.
    Finished run(const QStringList& arguments) const {
        QProcess process;
        prepare(process, arguments);
        process.start();
        EXPECT_TRUE(process.waitForFinished(20000))
            << arguments.join(QLatin1Char(' ')).toStdString();
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    QTemporaryDir root;
};

QString socketPathIn(const QString& folder) {
    return SingleInstance(folder).socketPath();
}

bool answers(const QString& socketPath) {
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    return probe.waitForConnected(200);
}

} // namespace

TEST(LumivarCommandLine, OptionsThatEndAtOnceGiveTheirStatusAndMessageAndNoWindow) {
    const struct {
        QStringList arguments;
        int status;
        QString out; // a regular expression the whole standard output matches
        QString err; // text the standard error contains
    } cases[] = {
        {{s("--version")}, 0, s("Lumivar 2\\.1\\.\\d+\\n"), {}},
        {{s("-v")}, 0, s("Lumivar 2\\.1\\.\\d+\\n"), {}},
        {{s("--help")},
         0,
         s("Usage: \\S*Lumivar \\[options\\]\\n(.|\\n)*--minimized(.|\\n)*--monitor(.|\\n)*"
           "--autostart <on\\|off>(.|\\n)*--history(.|\\n)*--export <FILE>(.|\\n)*"
           "--import <FILE>(.|\\n)*"),
         {}},
        {{s("-h")}, 0, s("Usage: (.|\\n)*"), {}},
        {{s("--bogus")}, 2, {}, s("Unknown option 'bogus'.")},
        {{s("-x")}, 2, {}, s("Unknown option 'x'.")},
        {{s("--monitor=yes")}, 2, {}, s("Unexpected value after '--monitor'.")},
        {{s("--autostart")}, 2, {}, s("Missing value after '--autostart'.")},
        {{s("--autostart"), s("maybe")}, 2, {}, s("--autostart takes on or off, not 'maybe'.")},
        {{s("--autostart=ON")}, 2, {}, s("not 'ON'")},
        {{s("sites.txt")}, 2, {}, s("Unexpected argument 'sites.txt'.")},
        {{s("--history"), s("x")},
         2,
         {},
         s("--history takes a number of changes from 1 to 1000000, not 'x'.")},
        {{s("--minimized"), s("--frobnicate")}, 2, {}, s("Try 'Lumivar --help'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        TestUser user;
        const Finished finished = user.run(c.arguments);
        EXPECT_EQ(finished.status, c.status);
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(c.out))
                        .match(finished.out)
                        .hasMatch())
            << finished.out.toStdString();
        EXPECT_TRUE(finished.err.contains(c.err)) << finished.err.toStdString();
        // Nothing reached the point where the program takes its place as the running one.
        EXPECT_TRUE(QDir(user.path("runtime")).isEmpty());
    }
}

// The dynamic loader names every library it opens: none of the browser engine's, and no
// platform plugin, for a command that opens no window.
TEST(LumivarCommandLine, CommandsWithoutAWindowLoadNeitherTheEngineNorAGuiPlatform) {
    for (const QStringList& arguments :
         {QStringList{s("--version")}, QStringList{s("--help")},
          QStringList{s("--history"), s("5")}, QStringList{s("--export"), s("-")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        TestUser user;
        QProcess process;
        user.prepare(process, arguments);
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert(s("LD_DEBUG"), s("files"));
        process.setProcessEnvironment(environment);
        process.start();
        ASSERT_TRUE(process.waitForFinished(20000));
        const QString loaded = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(loaded.contains(s("libQt6Core"))) << "LD_DEBUG gave no list";
        EXPECT_FALSE(loaded.contains(s("WebEngine"))) << loaded.toStdString();
        EXPECT_FALSE(loaded.contains(s("/platforms/"))) << loaded.toStdString();
    }
}

TEST(LumivarAutostart, OnWritesAValidEntryForThisProgramAndOffRemovesIt) {
    TestUser user;
    const Finished on = user.run({s("--autostart"), s("on")});
    EXPECT_EQ(on.status, 0);
    EXPECT_EQ(on.out, s("Autostart is on: ") + user.autostartEntry() +
                          s(" starts Orvedale at login, hidden in the tray, with monitoring "
                            "on.\n"));
    const QString entry = QString::fromUtf8(readAll(user.autostartEntry()));
    // Not on the PATH: the entry names the program itself.
    const QString program = QFileInfo(kLumivar).canonicalFilePath();
    EXPECT_TRUE(
        entry.contains(s("\nExec=") + desktopExecArgument(program) + s(" --minimized --monitor\n")))
        << entry.toStdString();
    QProcess validator;
    validator.start(s("desktop-file-validate"), {user.autostartEntry()});
    ASSERT_TRUE(validator.waitForFinished(10000));
    EXPECT_EQ(validator.exitCode(), 0) << validator.readAllStandardOutput().constData();

    const Finished off = user.run({s("--autostart"), s("off")});
    EXPECT_EQ(off.status, 0);
    EXPECT_EQ(off.out, s("Autostart is off: removed ") + user.autostartEntry() + s(".\n"));
    EXPECT_FALSE(QFileInfo::exists(user.autostartEntry()));

    const Finished again = user.run({s("--autostart"), s("off")});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.startsWith(s("Autostart was already off"))) << again.out.toStdString();
}

TEST(LumivarAutostart, ThroughTheLumivarCommandOnThePathTheEntryRunsThatCommand) {
    TestUser user;
    ASSERT_TRUE(QFile::link(kLumivar, user.path("bin") + s("/lumivar")));
    EXPECT_EQ(user.run({s("--autostart"), s("on")}).status, 0);
    EXPECT_TRUE(QString::fromUtf8(readAll(user.autostartEntry()))
                    .contains(s("\nExec=lumivar --minimized --monitor\n")));
}

TEST(LumivarAutostart, AnEntryThatCannotBeWrittenIsReportedWithStatus1) {
    TestUser user;
    // A file where the autostart folder should be.
    QFile blocker(user.path("config") + s("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Finished on = user.run({s("--autostart"), s("on")});
    EXPECT_EQ(on.status, 1);
    EXPECT_TRUE(on.out.isEmpty());
    EXPECT_TRUE(on.err.startsWith(s("Autostart is not on: "))) << on.err.toStdString();
}

TEST(LumivarHistory, PrintsTheNewestChangesWhileTheHistoryIsOpenElsewhere) {
    TestUser user;
    ChangeHistory history(user.path("data") + s("/Orvedale 2.1/history.sqlite"));
    QVector<ChangeRecord> changes;
    for (int n = 1; n <= 3; ++n) {
        ChangeRecord change;
        change.at = QDateTime(QDate(2031, 1, n), QTime(12, 0, n));
        change.entry.url = s("http://127.0.0.1/%1").arg(n);
        change.read = s("page %1").arg(n);
        change.summary = s("£%1 → ☃").arg(n);
        ASSERT_TRUE(history.record(change)) << history.problem().toStdString();
        changes << change;
    }
    QProcess process;
    user.prepare(process, {s("--history"), s("2")});
    QProcessEnvironment environment = process.processEnvironment();
    environment.insert(s("LC_ALL"), s("en_US.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start();
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    QString expected;
    for (const ChangeRecord& change : {changes[2], changes[1]}) {
        expected += dateTimeText(change.at, locale) + s("  ") + change.entry.url + s("  ") +
                    change.summary + s("\n");
    }
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), expected);
}

TEST(LumivarHistory, PrintsAnOptionsChangedMarker) {
    TestUser user;
    ChangeHistory history(user.path("data") + s("/Orvedale 2.1/history.sqlite"));
    SiteOptions entry;
    entry.url = s("http://127.0.0.1/fixed");
    ASSERT_TRUE(history.recordOptionsChanged(entry, QDateTime(QDate(2031, 1, 1), QTime(12, 0))))
        << history.problem().toStdString();
    const Finished finished = user.run({s("--history")});
    EXPECT_EQ(finished.status, 0);
    EXPECT_TRUE(finished.out.endsWith(s("  http://127.0.0.1/fixed  Options changed\n")))
        << finished.out.toStdString();
}

TEST(LumivarHistory, WithoutAHistorySaysSoAndMakesNone) {
    TestUser user;
    const Finished finished = user.run({s("--history")});
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.out, s("No changes are recorded yet.\n"));
    EXPECT_TRUE(QDir(user.path("data")).isEmpty());
}

TEST(LumivarHistory, AHistoryThatCannotBeOpenedIsReportedWithStatus1) {
    TestUser user;
    // A folder where the file should be.
    ASSERT_TRUE(QDir().mkpath(user.path("data") + s("/Orvedale 2.1/history.sqlite")));
    const Finished finished = user.run({s("--history=3")});
    EXPECT_EQ(finished.status, 1);
    EXPECT_TRUE(finished.out.isEmpty()) << finished.out.toStdString();
    EXPECT_TRUE(finished.err.contains(s("history.sqlite cannot be opened")))
        << finished.err.toStdString();
}

// Two real Lumivar processes of one user.
class OneLumivarAtATime : public ::testing::Test {
protected:
    void SetUp() override {
        // A program folder of its own, so that no test touches the build folder's site list.
        const QString folder = user.path("program");
        QDir().mkpath(folder);
        program = folder + s("/Lumivar");
        ASSERT_TRUE(QFile::copy(kLumivar, program));
        // The window's module beside it, as installed.
        QDir().mkpath(folder + s("/plugins"));
        const QString window = s("/plugins/orvedale-window.so");
        ASSERT_TRUE(QFile::copy(QFileInfo(kLumivar).path() + window, folder + window));
        QFile siteFile(folder + s("/data.txt"));
        ASSERT_TRUE(siteFile.open(QIODevice::WriteOnly));
        siteFile.write("\r\n");
    }

    void TearDown() override {
        if (first) {
            first->kill();
            first->waitForFinished(10000);
        }
    }

    // Starts the first Lumivar and waits until it answers later starts.
    void startFirst(const QStringList& arguments) {
        first = std::make_unique<QProcess>();
        user.prepare(*first, arguments, program);
        first->start();
        ASSERT_TRUE(first->waitForStarted());
        const QDeadlineTimer deadline(20000);
        while (!answers(socketPathIn(user.path("runtime")))) {
            ASSERT_EQ(first->state(), QProcess::Running) << first->readAllStandardError().data();
            ASSERT_FALSE(deadline.hasExpired());
            QThread::msleep(50);
        }
    }

    TestUser user;
    QString program;
    std::unique_ptr<QProcess> first;
};

TEST_F(OneLumivarAtATime, ASecondStartBringsTheRunningWindowForwardAndEnds) {
    // Offscreen has no tray: the first waits for one, hidden.
    startFirst({s("--minimized")});
    const Finished second = user.run({});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, s("Orvedale is already running: its window was brought forward.\n"));
    EXPECT_EQ(first->state(), QProcess::Running);

    const Finished minimized = user.run({s("--minimized")});
    EXPECT_EQ(minimized.status, 0);
    EXPECT_EQ(minimized.out, s("Orvedale is already running: its window was left as it is.\n"));
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(OneLumivarAtATime, AProcessThatCrashedNeverBlocksTheNextStart) {
    startFirst({});
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    // What it left: its lock and its socket.
    ASSERT_TRUE(QFileInfo::exists(socketPathIn(user.path("runtime"))));
    ASSERT_FALSE(QDir(user.path("runtime")).isEmpty());

    startFirst({});
    const Finished second = user.run({});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, s("Orvedale is already running: its window was brought forward.\n"));
}

TEST_F(OneLumivarAtATime, TheSessionsEndEndsItInOrderAndLetsTheListGo) {
    startFirst({});
    const QString lock = QFileInfo(program).path() + s("/data.txt.lock");
    // It answers later starts a moment before its window has taken the list.
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(lock)) {
        ASSERT_FALSE(deadline.hasExpired());
        QThread::msleep(20);
    }
    first->terminate(); // SIGTERM, as the session's end sends it
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_FALSE(QFileInfo::exists(socketPathIn(user.path("runtime"))));
}

// The running one is this test's window, so that its state can be seen.
class LaterStartOfLumivar : public WindowTest {
protected:
    TestUser user;
};

TEST_F(LaterStartOfLumivar, MonitorGivenToASecondStartSwitchesMonitoringOnInTheRunningOne) {
    writeSites({{s("http://a.test/"), true}});
    writeSettings({{s("c2"), s("0")}});
    startWindow().showAtStart(true, false);
    ASSERT_FALSE(window->isVisible());
    SingleInstance instance(user.path("runtime"));
    ASSERT_TRUE(instance.claim());
    instance.serve([this](const LaterStart& start) {
        return window->answerLaterStart(start.bringForward, start.monitor);
    });

    QProcess second;
    user.prepare(second, {s("--monitor")});
    QEventLoop loop;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit); // a hung start fails, it does not hang
    second.start();
    loop.exec();

    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    EXPECT_EQ(QString::fromLocal8Bit(second.readAllStandardOutput()),
              s("Orvedale is already running: its window was brought forward. Monitoring is "
                "being switched on there.\n"));
    EXPECT_TRUE(window->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(window->watcher().cycle().isTimerEnabled());
}

// --export and --import on a program folder of its own, whose data.txt is the site list.
class LumivarPages : public OneLumivarAtATime {
protected:
    QString siteFile() const { return QFileInfo(program).path() + s("/data.txt"); }
    QString file(const char* name) const { return user.path("home") + QLatin1Char('/') + s(name); }
    void write(const QString& path, const QByteArray& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    Finished runProgram(const QStringList& arguments) const {
        QProcess process;
        user.prepare(process, arguments, program);
        process.start();
        EXPECT_TRUE(process.waitForFinished(20000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    static QVector<ListedPage> pages() {
        QVector<ListedPage> pages(3);
        pages[0].options.url = s("https://shop.example/item");
        pages[0].options.selector = s("#price");
        pages[0].options.rules.ignoreLines = {s("/\\d+ viewers/i")};
        pages[0].options.rules.number = NumberRule{};
        pages[1].options.url = s("http://127.0.0.1/Grüße");
        pages[1].watched = false;
        pages[1].options.simpleScan = true;
        pages[2].options.url = s("file:///tmp/a.html");
        pages[2].options.rules.alertOn = AlertOn::RemovedLines;
        return pages;
    }
};

TEST_F(LumivarPages, ExportThenImportIntoAnEmptyListGivesTheSameList) {
    const QByteArray list = encodeSiteFile(siteItemsOf(pages()));
    write(siteFile(), list);
    const Finished exported = runProgram({s("--export"), file("pages.json")});
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, s("Exported 3 pages to %1.\n").arg(file("pages.json")));
    EXPECT_EQ(readAll(file("pages.json")), writePageFile(pages()));
    const Finished toOutput = runProgram({s("--export"), s("-")});
    EXPECT_EQ(toOutput.status, 0);
    EXPECT_EQ(toOutput.out.toUtf8(), writePageFile(pages()));
    EXPECT_EQ(toOutput.err, s("Exported 3 pages.\n"));

    write(siteFile(), "\r\n");
    const Finished imported = runProgram({s("--import"), file("pages.json")});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, s("Imported 3 pages; 0 already listed.\n"));
    EXPECT_EQ(readAll(siteFile()), list);
}

TEST_F(LumivarPages, ImportAddsOnlyTheNewPagesAtTheEnd) {
    const QVector<ListedPage> listed = pages();
    write(siteFile(), encodeSiteFile(siteItemsOf(listed.mid(0, 2))));
    write(file("urls.txt"), "# shops\nhttps://new.test/\nhttps://shop.example/item\n");
    write(file("pages.json"), writePageFile(listed));
    const Finished fromList = runProgram({s("--import"), file("urls.txt")});
    EXPECT_EQ(fromList.status, 0) << fromList.err.toStdString();
    // The listed one has a selector and rules: the plain address is another entry.
    EXPECT_EQ(fromList.out, s("Imported 2 pages; 0 already listed.\n"));
    const Finished fromFile = runProgram({s("--import"), file("pages.json")});
    EXPECT_EQ(fromFile.out, s("Imported 1 page; 2 already listed.\n"));

    QVector<ListedPage> expected = listed.mid(0, 2);
    expected << ListedPage{} << ListedPage{} << listed[2];
    expected[2].options.url = s("https://new.test/");
    expected[3].options.url = s("https://shop.example/item");
    EXPECT_EQ(readAll(siteFile()), encodeSiteFile(siteItemsOf(expected)));
}

TEST_F(LumivarPages, AnImportThatCannotBeDoneWholeChangesNothing) {
    const QByteArray list = encodeSiteFile(siteItemsOf(pages().mid(0, 1)));
    write(siteFile(), list);
    const struct {
        QByteArray file;
        const char* errorPart;
    } cases[] = {
        {"{\"format\": \"orvedale-pages\", \"version\": 1,\n \"pages\": [\n  {\"url\": 'a'}]}",
         "not valid JSON at line 3, column 11"},
        {"{\"format\": \"orvedale-pages\", \"version\": 1, \"pages\": [{\"url\": "
         "\"https://ok.test/\"}, "
         "{\"url\": \"https://a.test/\", \"ignoreLines\": [\"/(/\"]}]}",
         "pages[1]: \"ignoreLines\" line 1 \"/(/\" is not a valid expression"},
    };
    for (const auto& c : cases) {
        write(file("bad.json"), c.file);
        const Finished finished = runProgram({s("--import"), file("bad.json")});
        EXPECT_EQ(finished.status, 1);
        EXPECT_TRUE(finished.out.isEmpty());
        EXPECT_TRUE(finished.err.contains(s(c.errorPart))) << finished.err.toStdString();
        EXPECT_TRUE(finished.err.contains(s("Nothing was imported.")));
        EXPECT_EQ(readAll(siteFile()), list);
    }
    const Finished missing = runProgram({s("--import"), file("none.json")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(s("File not found"))) << missing.err.toStdString();
}

TEST_F(LumivarPages, WhileAnotherRunHoldsTheListImportRefusesAndExportStillReads) {
    write(file("pages.json"), writePageFile(pages()));
    startFirst({s("--minimized")});
    // It answers later starts before its window has taken the list.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QFile::exists(siteFile() + s(".lock")); }, 10000));
    const Finished imported = runProgram({s("--import"), file("pages.json")});
    EXPECT_EQ(imported.status, 1);
    EXPECT_TRUE(imported.err.contains(s("is in use by another Orvedale")))
        << imported.err.toStdString();
    EXPECT_EQ(readAll(siteFile()), QByteArray("\r\n"));
    const Finished exported = runProgram({s("--export"), s("-")});
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out.toUtf8(), writePageFile({}));
}
