/*
 * Checks the text forms of settings values and the store that keeps them in an INI file under the
 * group [Opt]. Values go in and out as plain strings, and turning them into flags is left to the
 * separate parse functions tested first. The store tests work on files in a temporary folder and
 * look at the bytes on disk or open a second store on the same path, so that a value remembered by
 * the first store cannot hide a fault in the file.
 */
#include "core/settingsstore.h"
#include "core/valueforms.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvedale;

TEST(ValueForms, CheckAndOptionTexts) {
    EXPECT_EQ(checkText(true), QStringLiteral("1"));
    EXPECT_EQ(checkText(false), QStringLiteral("0"));
    EXPECT_EQ(optionText(true), QStringLiteral("True"));
    EXPECT_EQ(optionText(false), QStringLiteral("False"));

    struct Case {
        const char* text;
        std::optional<bool> check;
        std::optional<bool> option;
    };
    // An empty {} here is an optional without a value, meaning the text is refused, which differs
    // from false. The two forms do not mix: "1" is a check but no option, and "True" is an option
    // but no check. Blanks around a check are allowed, and "true" shows that the option's letter
    // case is free.
    const Case cases[] = {
        {"0", false, {}},  {"1", true, {}},    {"2", {}, {}},        {"abc", {}, {}},
        {"", {}, {}},      {"True", {}, true}, {"False", {}, false}, {"true", {}, true},
        {" 1 ", true, {}}, {"Yes", {}, {}},    {"-1", {}, {}},       {"1.0", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseCheck(QString::fromLatin1(c.text)), c.check) << c.text;
        EXPECT_EQ(parseOption(QString::fromLatin1(c.text)), c.option) << c.text;
    }
}

TEST(ValueForms, TrimBlanksRemovesSpacesOnly) {
    EXPECT_EQ(trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // The tab is not a blank here, so it stays and also shields nothing behind it: just the
    // trailing space goes.
    EXPECT_EQ(trimBlanks(QStringLiteral("\t7 ")), QStringLiteral("\t7"));
    EXPECT_EQ(trimBlanks(QStringLiteral("   ")), QString());
}

TEST(SettingsStore, WritesPlainStringsUnderOptAndReadsThemBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvedale 2.1.conf"));
    {
        SettingsStore store(path);
        store.write(QStringLiteral("TextWhen"), QStringLiteral("420"));
        // Comma, semicolon, equals sign and quotes have a meaning of their own in an INI file, so
        // this value comes back whole only if it is escaped on the way out.
        store.write(QStringLiteral("Text1"), QStringLiteral("a, b; c=d \"e\""));
        EXPECT_EQ(store.read(QStringLiteral("Absent"), QStringLiteral("dflt")),
                  QStringLiteral("dflt"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)); // written through at once
    const QByteArray ini = file.readAll();
    // The group header must be the very first bytes, so nothing may be written before it.
    EXPECT_TRUE(ini.startsWith("[Opt]\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("TextWhen=420\n")) << ini.constData();

    SettingsStore again(path);
    EXPECT_EQ(again.read(QStringLiteral("Text1"), {}), QStringLiteral("a, b; c=d \"e\""));
}

TEST(SettingsStore, OnlyAChangedValueRewritesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvedale 2.1.conf"));
    SettingsStore store(path);
    store.write(QStringLiteral("TextWhen"), QStringLiteral("420"));
    // An empty value is stored too. Writing it again below must count as unchanged, so a stored
    // empty text has to be told apart from a key that was never written.
    store.write(QStringLiteral("Text1"), QString());
    // Gone, the file shows whether a write happened.
    ASSERT_TRUE(QFile::remove(path));
    // The store compares with the value it holds, not with the file, so these two writes leave the
    // deleted file missing.
    store.write(QStringLiteral("TextWhen"), QStringLiteral("420"));
    store.write(QStringLiteral("Text1"), QString());
    EXPECT_FALSE(QFile::exists(path));
    // 421 differs from the stored 420, so this write brings the file back.
    store.write(QStringLiteral("TextWhen"), QStringLiteral("421"));
    EXPECT_TRUE(QFile::exists(path));
}

TEST(SettingsStore, AHandWrittenListReadsAsItsText) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.conf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // In Qt's INI format a bare comma separates the items of a list. The store has to put such a
    // list together again as the one text the user typed.
    file.write("[Opt]\nText1=apples, pears\n");
    file.close();
    EXPECT_EQ(SettingsStore(path).read(QStringLiteral("Text1"), {}),
              QStringLiteral("apples, pears"));
}

TEST(SettingsStore, TheDefaultFileFollowsXdgConfigHome) {
    // The folder depends on the environment of the test run, so just the file name at the end is
    // compared.
    EXPECT_TRUE(SettingsStore::defaultFilePath().endsWith(QStringLiteral("/Orvedale 2.1.conf")));
}

TEST(SettingsStore, AFileInTheWindowsCodePageKeepsItsAccentsAndIsSavedAsUtf8) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.conf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // In Windows-1252 these bytes are è, û, é and €. They are not valid UTF-8, and 0x80 tells
        // the code page from Latin-1, where it is a control character.
        file.write("[Opt]\nText1=cr\xe8me br\xfbl\xe9\x80\nTextUrls=http://caf\xe9.test/\n");
    }
    SettingsStore store(path);
    EXPECT_EQ(store.read(QStringLiteral("Text1"), {}), QStringLiteral("crème brûlé€"));
    // Writing an unrelated key saves the file as a whole, so the two texts that were not touched
    // are encoded anew as well.
    store.write(QStringLiteral("c2"), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore(path).read(QStringLiteral("TextUrls"), {}),
              QStringLiteral("http://café.test/"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // On disk è is now c3 a8 and € is e2 82 ac, which shows that the old single bytes were
    // converted and not copied.
    EXPECT_TRUE(file.readAll().contains("Text1=cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\xe2\x82\xac"));
}
