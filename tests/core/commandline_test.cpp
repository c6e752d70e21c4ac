#include "core/start/commandline.h"
#include "tests/support/testhelpers.h"

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

TEST(LumivarCommandLineParse, GivesTheActionAndOptions) {
    using Action = LumivarCommandLine::Action;
    const struct {
        QStringList arguments; // after the program name
        Action action;
        bool minimized = false;
        bool monitor = false;
        bool autostartOn = false;
        const char* error = "";
        int historyCount = 20;
        const char* pageFile = "";
    } cases[] = {
        {{s("--export"), s("-")}, Action::ExportPages, false, false, false, "", 20, "-"},
        {{s("--import=my pages.json")},
         Action::ImportPages,
         false,
         false,
         false,
         "",
         20,
         "my pages.json"},
        {{s("--import"), s("a"), s("--import"), s("b")},
         Action::Refuse,
         false,
         false,
         false,
         "--import takes one file, not 'a', 'b'."},
        {{s("--export"), s("")},
         Action::Refuse,
         false,
         false,
         false,
         "--export takes one file, not ''."},
        {{s("--export"), s("a"), s("--import"), s("b")},
         Action::Refuse,
         false,
         false,
         false,
         "Only one of --export, --import, --history and --autostart can be given at a time."},
        {{s("--import"), s("a"), s("--history")},
         Action::Refuse,
         false,
         false,
         false,
         "Only one of --export, --import, --history and --autostart can be given at a time."},
        {{s("--import")}, Action::Refuse, false, false, false, "Missing value after '--import'."},
        {{}, Action::OpenWindow},
        {{s("--minimized")}, Action::OpenWindow, true},
        {{s("--monitor")}, Action::OpenWindow, false, true},
        {{s("--monitor"), s("--minimized")}, Action::OpenWindow, true, true},
        {{s("--help")}, Action::ShowHelp},
        {{s("--monitor"), s("-h")}, Action::ShowHelp},
        {{s("--version")}, Action::ShowVersion},
        {{s("--autostart"), s("on")}, Action::SetAutostart, false, false, true},
        {{s("--autostart=off")}, Action::SetAutostart},
        {{s("--help"), s("--bogus")},
         Action::Refuse,
         false,
         false,
         false,
         "Unknown option 'bogus'."},
        {{s("--autostart")},
         Action::Refuse,
         false,
         false,
         false,
         "Missing value after '--autostart'."},
        {{s("--autostart"), s("yes")},
         Action::Refuse,
         false,
         false,
         false,
         "--autostart takes on or off, not 'yes'."},
        {{s("--autostart"), s("on"), s("--autostart"), s("off")},
         Action::Refuse,
         false,
         false,
         false,
         "--autostart takes on or off, not 'on', 'off'."},
        {{s("--minimized"), s("extra")},
         Action::Refuse,
         false,
         false,
         false,
         "Unexpected argument 'extra'."},
        {{s("--history")}, Action::PrintHistory},
        {{s("--history"), s("5")}, Action::PrintHistory, false, false, false, "", 5},
        {{s("--history=7")}, Action::PrintHistory, false, false, false, "", 7},
        {{s("3"), s("--history")}, Action::PrintHistory, false, false, false, "", 3},
        {{s("--history"), s("1000000")}, Action::PrintHistory, false, false, false, "", 1000000},
        {{s("--help"), s("--history"), s("x")}, Action::ShowHelp},
        {{s("--history"), s("5"), s("--autostart"), s("on")},
         Action::Refuse,
         false,
         false,
         false,
         "--history and --autostart cannot be given together."},
        {{s("5")}, Action::Refuse, false, false, false, "Unexpected argument '5'."},
        {{s("--"), s("--history=5")},
         Action::Refuse,
         false,
         false,
         false,
         "Unexpected argument '--history=5'."},
        {{s("--history"), s("5"), s("6")},
         Action::Refuse,
         false,
         false,
         false,
         "--history takes a number of changes from 1 to 1000000, not '5', '6'."},
        {{s("--history"), s("-1"), s("--monitor")},
         Action::Refuse,
         false,
         false,
         false,
         "--history takes a number of changes from 1 to 1000000, not '-1'."},
        {{s("--history=-1"), s("--"), s("x")},
         Action::Refuse,
         false,
         false,
         false,
         "--history takes a number of changes from 1 to 1000000, not '-1', 'x'."},
        {{s("--monitor"), s("-1")}, Action::Refuse, false, false, false, "Unknown option '1'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const LumivarCommandLine line(QStringList{s("Lumivar")} + c.arguments);
        EXPECT_EQ(line.action(), c.action);
        EXPECT_EQ(line.minimized(), c.minimized);
        EXPECT_EQ(line.monitor(), c.monitor);
        EXPECT_EQ(line.autostartOn(), c.autostartOn);
        EXPECT_EQ(line.error(), s(c.error));
        EXPECT_EQ(line.historyCount(), c.historyCount);
        EXPECT_EQ(line.pageFile(), QString::fromUtf8(c.pageFile));
    }
}

TEST(LumivarCommandLineParse, HistoryRefusesAllButAWholeNumberFrom1To1000000) {
    for (const char* value : {"x", "abc", "0", "-1", "-5", "-0", "-2.5", "1000001", "99999999999",
                              "+5", " 5", "2.5", "", "5x"}) {
        for (const QStringList& arguments :
             {QStringList{s("--history"), s(value)}, QStringList{s("--history=") + s(value)}}) {
            SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
            const LumivarCommandLine line(QStringList{s("Lumivar")} + arguments);
            EXPECT_EQ(line.action(), LumivarCommandLine::Action::Refuse);
            EXPECT_EQ(line.error(),
                      s("--history takes a number of changes from 1 to 1000000, not '%1'.")
                          .arg(s(value)));
        }
    }
}

TEST(LumivarVersion, IsTheProductVersionWithAReleaseNumber) {
    EXPECT_TRUE(lumivarVersionText().startsWith(s("Lumivar 2.1.")));
    bool number = false;
    lumivarVersionText().mid(12).toInt(&number);
    EXPECT_TRUE(number) << lumivarVersionText().toStdString();
}
