/*
 * Checks how a program path becomes the Exec argument of a desktop entry, which command counts as
 * this program, and what switching autostart on and off leaves on disk. The program chosen by
 * autostartProgram is handed to switchAutostart, which writes or removes the entry and answers
 * with an AutostartChange: whether it was done, and a report for the user. The tests that touch
 * files work in temporary folders of their own, so they share no state. Written entries are
 * compared as whole text or read back by execProgram, which undoes the escaping by its own steps.
 */
#include "core/start/autostart.h"
#include "tests/support/testhelpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

TEST(DesktopExecArgument, QuotesAndEscapesOnlyWhatTheDesktopEntryFormatRequires) {
    // Escaping happens in two layers, the quoting first and then the entry file's string escapes.
    // A quote in the path gets one backslash from quoting, which the file then doubles, so two
    // stand before it. A backslash in the path becomes two, then four. A percent sign is doubled
    // and does not by itself cause quoting.
    const std::pair<const char*, const char*> cases[] = {
        {"lumivar", "lumivar"},
        {"/usr/lib/orvedale/Lumivar", "/usr/lib/orvedale/Lumivar"},
        {"/home/ann/My Builds/Lumivar", "\"/home/ann/My Builds/Lumivar\""},
        {"/opt/a\"b/Lumivar", "\"/opt/a\\\\\"b/Lumivar\""},
        {"/opt/$HOME/Lumivar", "\"/opt/\\\\$HOME/Lumivar\""},
        {"/opt/back\\slash/Lumivar", "\"/opt/back\\\\\\\\slash/Lumivar\""},
        {"/opt/100%/Lumivar", "/opt/100%%/Lumivar"},
    };
    for (const auto& [argument, expected] : cases) {
        EXPECT_EQ(desktopExecArgument(s(argument)), s(expected)) << argument;
    }
}

TEST(AutostartProgram, IsLumivarOnlyWhenThatCommandIsThisProgram) {
    QTemporaryDir dir;
    const QString program = dir.filePath(s("Lumivar"));
    // The unnamed QFile creates an empty file and closes it again at the end of the statement; a
    // real target is needed because the link is compared with it.
    QFile(program).open(QIODevice::WriteOnly);
    // Differs from the program's name by case alone, so the test needs a file system that tells
    // the two apart.
    const QString link = dir.filePath(s("lumivar"));
    ASSERT_TRUE(QFile::link(program, link));
    const QString other = dir.filePath(s("other"));
    QFile(other).open(QIODevice::WriteOnly);

    // The command is a link that leads to the program, so its short name will do. A command that
    // is some other file, or none found, gives the full path instead.
    EXPECT_EQ(autostartProgram(program, link), s("lumivar"));
    EXPECT_EQ(autostartProgram(program, other), program);
    EXPECT_EQ(autostartProgram(program, QString()), program);
}

TEST(AutostartProgram, APathThatNoEntryCanStartIsStartedThroughItsLink) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(s("100%")));
    const QString program = dir.filePath(s("100%/Lumivar"));
    QFile(program).open(QIODevice::WriteOnly);
    const QString link = dir.filePath(s("lumivar"));
    ASSERT_TRUE(QFile::link(program, link));
    const QString entry = dir.filePath(s("autostart/example.orvedale.Lumivar.desktop"));

    // Without a link the full path has to be used, and its "%" makes switchAutostart refuse it.
    // The link's bare name holds no "%", so the same program can then be entered.
    EXPECT_FALSE(switchAutostart(true, entry, autostartProgram(program, QString())).done);
    const AutostartChange on = switchAutostart(true, entry, autostartProgram(program, link));
    EXPECT_TRUE(on.done) << on.report.toStdString();
    // The leading line break ties the match to a key at the start of a line.
    EXPECT_TRUE(QString::fromUtf8(readAll(entry)).contains(s("\nExec=lumivar --minimized")));
}

TEST(SwitchAutostart, WritesTheEntryMakingItsFolderAndRemovesIt) {
    QTemporaryDir dir;
    const QString entry = dir.filePath(s("autostart/example.orvedale.Lumivar.desktop"));

    // Neither the autostart folder nor the entry exists yet, and the space in the path forces the
    // quoted form expected below.
    const AutostartChange on = switchAutostart(true, entry, s("/opt/My Apps/Lumivar"));
    EXPECT_TRUE(on.done);
    EXPECT_TRUE(on.report.startsWith(s("Autostart is on: ") + entry)) << on.report.toStdString();
    EXPECT_EQ(QString::fromUtf8(readAll(entry)),
              s("[Desktop Entry]\n"
                "Type=Application\n"
                "Name=Orvedale\n"
                "Comment=Watch web pages, hidden in the tray, with monitoring on\n"
                "Exec=\"/opt/My Apps/Lumivar\" --minimized --monitor\n"
                "Icon=example.orvedale.Lumivar\n"
                "Terminal=false\n"));
    // Switching on again rewrites the same entry.
    EXPECT_TRUE(switchAutostart(true, entry, s("lumivar")).done);
    // The earlier quoted path must be gone from the Exec line: the entry is replaced, not kept or
    // added to.
    EXPECT_TRUE(QString::fromUtf8(readAll(entry)).contains(s("\nExec=lumivar --minimized")));

    const AutostartChange off = switchAutostart(false, entry, s("lumivar"));
    EXPECT_TRUE(off.done);
    EXPECT_EQ(off.report, s("Autostart is off: removed ") + entry + s("."));
    EXPECT_FALSE(QFile::exists(entry));
    // Switching off is done when no entry is left, so a missing file is a success with its own
    // wording, not an error.
    const AutostartChange again = switchAutostart(false, entry, s("lumivar"));
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.report, s("Autostart was already off: ") + entry + s(" does not exist."));
}

namespace {

// The Exec key's first argument as a launcher reads it: the string value's escapes first, then
// the quoting, then %% as one %.
QString execProgram(const QString& entryText) {
    // Takes what follows the first Exec key up to the end of that line; text without the key gives
    // an empty string.
    QString value = entryText.section(s("\nExec="), 1).section(QLatin1Char('\n'), 0, 0);
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is. An escaped
        // character other than s, n, t or r stands for itself, so four backslashes in the file
        // leave two here, and the quoting step below leaves one.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == QLatin1Char('s')   ? QChar(u' ')
                         : next == QLatin1Char('n') ? QChar(u'\n')
                         : next == QLatin1Char('t') ? QChar(u'\t')
                         : next == QLatin1Char('r') ? QChar(u'\r')
                                                    : next;
        } else {
            unescaped += value[i];
        }
    }
    QString argument;
    if (unescaped.startsWith(QLatin1Char('"'))) {
        // Ends at the first quote without a backslash before it, so the options after the program
        // are left out.
        for (qsizetype i = 1; i < unescaped.size() && unescaped[i] != QLatin1Char('"'); ++i) {
            argument += unescaped[i] == QLatin1Char('\\') ? unescaped[++i] : unescaped[i];
        }
    } else {
        argument = unescaped.section(QLatin1Char(' '), 0, 0).replace(s("%%"), s("%"));
    }
    return argument;
}

} // namespace

TEST(SwitchAutostart, AnEntryIsWrittenOnlyWhenItStartsExactlyThisProgram) {
    const struct {
        const char* program;
        const char* refusal; // what the report names; none: written
    } cases[] = {
        {"/opt/My Apps/Lumivar", nullptr},
        {"/opt/it's \"odd\" $HOME `x` \\ (1)/Lumivar", nullptr},
        {"/opt/line\nbreak/Lumivar", "holds a line break"},
        {"/opt/tab\there/Lumivar", "holds a TAB"},
        {"/opt/bell\x07/Lumivar", "holds the control character U+0007"},
        {"/opt/100%/Lumivar", "holds \"%\", which"},
        {"/home/ann/pct%dir/Lumivar", "holds \"%\", which"},
        {"/opt/100% sure/Lumivar", "holds \"%\", which"},
    };
    // The outside validator is an extra check, made only where it is installed.
    const bool validator = !QStandardPaths::findExecutable(s("desktop-file-validate")).isEmpty();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        QTemporaryDir dir;
        const QString entry = dir.filePath(s("autostart/example.orvedale.Lumivar.desktop"));
        const AutostartChange change = switchAutostart(true, entry, s(c.program));
        if (c.refusal) {
            EXPECT_FALSE(change.done);
            EXPECT_TRUE(change.report.contains(QLatin1String(c.refusal)))
                << change.report.toStdString();
            // The report stays on one line even when the refused path holds a line break.
            EXPECT_FALSE(change.report.contains(QLatin1Char('\n')));
            EXPECT_FALSE(QFile::exists(entry));
            continue;
        }
        ASSERT_TRUE(change.done) << change.report.toStdString();
        // The round trip is the real test: a launcher must arrive at exactly the path given,
        // whatever escaping was used to write it.
        EXPECT_EQ(execProgram(QString::fromUtf8(readAll(entry))), s(c.program));
        if (validator) {
            QProcess validate;
            validate.start(s("desktop-file-validate"), {entry});
            // The exit code and output mean something only once the process has ended.
            validate.waitForFinished();
            EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        }
    }
}

TEST(SwitchAutostart, AFolderThatCannotBeMadeIsReported) {
    QTemporaryDir dir;
    // A plain file takes the folder's name, so making the folder fails whatever rights the user
    // running the tests has.
    QFile(dir.filePath(s("autostart"))).open(QIODevice::WriteOnly);
    const QString entry = dir.filePath(s("autostart/example.orvedale.Lumivar.desktop"));
    const AutostartChange on = switchAutostart(true, entry, s("lumivar"));
    EXPECT_FALSE(on.done);
    EXPECT_EQ(on.report, s("Autostart is not on: ") + entry +
                             s(" could not be written: its folder cannot be made"));
}
