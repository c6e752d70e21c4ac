// The command channel: page text reaches the command only in its environment, its standard
// input and a file; a command that outlives its time ends with everything it started.
#include "core/channels/commandchannel.h"

#include "tests/support/testhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace orvedale;
using namespace orvedale::testing;
using namespace std::chrono_literals;

namespace {

class CommandChannel : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ChannelEvent event = [] {
        SiteOptions page;
        page.url = s("https://a.test/");
        ChannelEvent made = changeEvent(page, QDateTime::currentDateTimeUtc(), {});
        made.added = {s("$(touch pwned); rm -rf x `touch pwned2`")};
        return made;
    }();

    // A shell script run as the command: the script is ours, the page text is not in it.
    Delivery runScript(const QString& script, std::chrono::milliseconds limit = 30s) {
        return runCommand({s("/bin/sh"), s("-c"), s("cd \"$0\" || exit 9; ") + script, dir.path()},
                          event, limit);
    }
    QByteArray file(const char* name) const {
        QFile in(dir.filePath(s(name)));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

// A killed process takes a moment to end; ended, it may wait to be reaped by its new parent.
bool endsSoon(const QByteArray& pid) {
    for (int tries = 0; tries < 100; ++tries) {
        QFile stat(s("/proc/") + QString::fromLatin1(pid.trimmed()) + s("/stat"));
        if (!stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ")) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace

TEST(CommandWords, AreSplitAsAShellWouldWithoutRunningOne) {
    const struct {
        const char* line;
        std::optional<QStringList> words;
    } cases[] = {
        {R"(notify-send "Page changed" 'at once')",
         QStringList{s("notify-send"), s("Page changed"), s("at once")}},
        {R"(a'b c'"d e" "" x\ y)", QStringList{s("ab cd e"), s(""), s("x y")}},
        {R"("say \"hi\" \$HOME \n" 'it\s')", QStringList{s(R"(say "hi" $HOME \n)"), s(R"(it\s)")}},
        {"echo $(touch x) ; ls", QStringList{s("echo"), s("$(touch"), s("x)"), s(";"), s("ls")}},
        {"   ", QStringList{}},
        {"say 'unclosed", std::nullopt},
        {R"(say "unclosed)", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandWords(s(c.line)), c.words) << c.line;
    }
}

TEST_F(CommandChannel, PageTextArrivesOnlyInTheEnvironmentTheInputAndTheFile) {
    const Delivery delivery =
        runScript(s("printf %s \"$ORVEDALE_ADDED\" > added; cp \"$ORVEDALE_JSON_FILE\" copy.json; "
                    "echo \"$ORVEDALE_JSON_FILE\" > path; cat > input.json; "
                    "echo \"$ORVEDALE_EVENT $ORVEDALE_URL\""));
    EXPECT_TRUE(delivery.delivered) << delivery.status.toStdString();
    EXPECT_EQ(delivery.answer, s("change https://a.test/\n"));
    EXPECT_EQ(file("added"), event.added.first().toUtf8());
    EXPECT_EQ(file("copy.json"), eventJson(event));
    EXPECT_EQ(file("input.json"), eventJson(event));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(s("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(s("pwned2"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromLocal8Bit(file("path").trimmed())));
}

TEST_F(CommandChannel, AMegabyteChangeReachesItThroughTheFile) {
    event.added = {QString(1 << 20, QLatin1Char('a'))};
    // It reads neither its input nor the whole environment.
    const Delivery delivery =
        runScript(s("wc -c < \"$ORVEDALE_JSON_FILE\" > size; printf %s \"$ORVEDALE_ADDED\" | "
                    "wc -c > envsize"));
    EXPECT_TRUE(delivery.delivered) << delivery.status.toStdString();
    EXPECT_GT(file("size").trimmed().toInt(), 1 << 20);
    EXPECT_EQ(file("envsize").trimmed().toInt(), 8 * 1024);
}

TEST_F(CommandChannel, AFailureIsAFailedDelivery) {
    const Delivery failed = runScript(s("echo no such topic; exit 3"));
    EXPECT_FALSE(failed.delivered);
    EXPECT_EQ(failed.status, s("exit status 3"));
    EXPECT_EQ(failed.answer, s("no such topic\n"));

    const Delivery missing = runCommand({dir.filePath(s("not-there"))}, event);
    EXPECT_FALSE(missing.delivered);
    EXPECT_FALSE(missing.status.isEmpty());
    EXPECT_FALSE(runCommand({}, event).delivered);
}

TEST_F(CommandChannel, ACommandPastItsTimeEndsWithEverythingItStarted) {
    // The real limit is 30 s; a second shows the same.
    const Delivery delivery =
        runScript(s("sleep 60 & echo $! > child; trap '' TERM; sleep 60"), 1s);
    EXPECT_FALSE(delivery.delivered);
    EXPECT_EQ(delivery.status, s("ended after 1 s without finishing"));
    EXPECT_TRUE(endsSoon(file("child"))) << file("child").constData();
}
