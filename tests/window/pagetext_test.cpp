// The "File Options" panel: the page texts before and after a change, kept at each hit.
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include "core/monitor/changetester.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

// The real ChangeTester replaces the scripted one here, so a hit comes from comparing page texts,
// while the page itself stays faked through `fetcher`. start() has to run before check(), which
// needs its window.
class PageTexts : public WindowTest {
protected:
    ChangeTester tester;

    void start(SiteOptions site) {
        site.url = s("http://a.test/");
        writeSiteFile(encodeSiteFile({{encodeSiteEntry(site), true}}));
        writeSettings({{s("TextWhen"), s("1")}, {s("c2"), s("0")}, {s("c3"), s("0")}});
        startWindow(nullptr, &tester);
        // Ticks come before paths: a ticked box can put its default file name in the path, as the
        // startup tests show for a stored tick, and that would undo setText.
        control<QCheckBox>("CheckLog1")->setChecked(true);
        control<QCheckBox>("CheckLog2")->setChecked(true);
        control<QLineEdit>("TextFile1")->setText(before());
        control<QLineEdit>("TextFile2")->setText(after());
    }
    QString before() const { return dir.filePath(s("before.txt")); }
    QString after() const { return dir.filePath(s("after.txt")); }
    // One pass with this page text.
    void check(const char* page) {
        fetcher.text = s(page);
        // The wait of one second is under 30, so switching on asks a question; this answers yes.
        messages.answers = {true};
        // The pass runs within this click, so a hit's alert is already up when it returns.
        // Switching off afterwards lets the next check() switch on anew.
        control<QRadioButton>("Option1")->click();
        control<QRadioButton>("Option2")->click();
        if (QWidget* alert = window->alerts().alertWindow()) {
            alert->close();
        }
    }
    QByteArray record(const char* time, const char* text) const {
        return QByteArray("http://a.test/ Site Changed at 12/16/26 ") + time + "\r\n" + text +
               "\r\n";
    }
};

TEST_F(PageTexts, AppendKeepsEveryVersionWithItsTime) {
    start({});
    // The first text only gives later passes something to compare with, so no file is written yet.
    check("version 1");
    EXPECT_FALSE(QFile::exists(before()));
    check("version 2");
    const QByteArray firstTime = "9:00:02 AM";
    EXPECT_EQ(readAll(before()), record(firstTime, "version 1"));
    EXPECT_EQ(readAll(after()), record(firstTime, "version 2"));
    check("version 3");
    // Compared with the text of the latest hit.
    EXPECT_EQ(readAll(before()),
              record(firstTime, "version 1") + record("9:00:04 AM", "version 2"));
    EXPECT_EQ(readAll(after()), record(firstTime, "version 2") + record("9:00:04 AM", "version 3"));
    EXPECT_TRUE(messages.shown.size() <= 3u); // only the 30-second questions
}

TEST_F(PageTexts, OverwriteKeepsTheLastTextsAloneAndNormalised) {
    SiteOptions site;
    site.removeSpace = true;
    start(site);
    control<QRadioButton>("OptFile2")->click();
    // With spaces removed the passes read ab/c, ab/d and ab/ee. The second pass writes c and d,
    // the third replaces them with d and ee, without heading or closing line break.
    check("a b\r\nc");
    check("a b\r\nd");
    check("a b\r\ne e");
    EXPECT_EQ(readAll(before()), QByteArray("ab\r\nd"));
    EXPECT_EQ(readAll(after()), QByteArray("ab\r\nee"));
}

TEST_F(PageTexts, ScanTextWithoutAnEarlierCheckWritesNoOriginal) {
    SiteOptions site;
    site.notifyAnyChange = false;
    site.notifySpecificText = true;
    site.scanText = s("In stock");
    start(site);
    control<QRadioButton>("OptFile2")->click();
    // The wanted text is there at the first read, so this is a hit with no earlier text to write.
    check("Now In stock");
    EXPECT_FALSE(QFile::exists(before()));
    EXPECT_EQ(readAll(after()), QByteArray("Now In stock"));
    // No hit, yet this text is remembered and becomes the "before" of the next one.
    check("Out of stock");
    check("In stock again");
    EXPECT_EQ(readAll(before()), QByteArray("Out of stock"));
    EXPECT_EQ(readAll(after()), QByteArray("In stock again"));
}

TEST_F(PageTexts, AFileThatCannotBeWrittenIsReportedOnceAndTheAlertGoesOn) {
    start({});
    check("one");
    control<QLineEdit>("TextFile1")->setText(dir.filePath(s("missing/before.txt")));
    control<QLineEdit>("TextFile2")->setText(s("Enter File Path and Name"));
    messages.shown.clear();
    fetcher.text = s("two");
    messages.answers = {true};
    // Clicked directly because check() would close the alert that is examined below.
    control<QRadioButton>("Option1")->click();
    ASSERT_EQ(messages.shown.size(), 2u); // the 30-second question, then this
    const QString report = messages.shown[1].text;
    EXPECT_TRUE(report.contains(dir.filePath(s("missing/before.txt")))) << report.toStdString();
    EXPECT_TRUE(report.contains(s("Enter File Path and Name"))) << report.toStdString();
    ASSERT_NE(window->alerts().alertWindow(), nullptr);
    EXPECT_TRUE(window->alerts().alertWindow()->isVisible());
}
