/*
 * Drives the main window through its controls, found by object name, and checks what the user
 * would meet: sizes, captions, messages, the tray and the pages opened. The window starts on an
 * empty site list, so no monitoring runs in between. Messages, exits, opened addresses and the
 * tray icon are recorded by the fixture, which lets a test press Exit and carry on. The last test
 * needs no main window and tries the placement of a plain widget.
 */
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include "gui/desktop/windowplacement.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace orvedale;
using namespace orvedale::testing;

class MainWindowBehaviour : public WindowTest {
protected:
    // The line break alone is a site file without entries. The window is started but not shown, so
    // tests that depend on visibility call show() themselves.
    void SetUp() override {
        writeSiteFile("\r\n");
        startWindow();
    }
    // Judged by position and not by visibility: the band counts as shown when the window is tall
    // enough to reach below the frame. This also works while the window itself has not been shown.
    bool bandShown(const char* frame) {
        return control<QGroupBox>(frame)->geometry().bottom() < window->height();
    }
};

TEST_F(MainWindowBehaviour, SavePageTextOptionsShowsAndHidesTheLowerBand) {
    auto* toggle = control<QPushButton>("Command10");
    EXPECT_FALSE(bandShown("FrameEmail"));
    toggle->click();
    EXPECT_EQ(toggle->text(), s("Hide Save Page Text Options"));
    // Sizes are in twips, 15 to the pixel. Dividing both sides compares whole pixels, which
    // matters for 4700 below: it is 313.3 pixels, and the window can only be 313 high.
    EXPECT_EQ(window->outerHeightTwips() / 15, 7215 / 15);
    EXPECT_TRUE(bandShown("FrameEmail"));
    EXPECT_TRUE(bandShown("FrameFile"));
    toggle->click();
    EXPECT_EQ(toggle->text(), s("Save Page Text Options"));
    EXPECT_EQ(window->outerHeightTwips() / 15, 4700 / 15);
    EXPECT_FALSE(bandShown("FrameFile"));
    EXPECT_EQ(window->outerWidthTwips(), 16710);
}

TEST_F(MainWindowBehaviour, TheShownDisplayFollowsTheWindowsSize) {
    window->show();
    auto* display = control<QGroupBox>("FrameDisplay");
    // Kept to show that the display does not follow the window while hidden and returns to this
    // very place when hidden again.
    const QRect hidden = display->geometry();
    window->setOuterSizeTwips(18000, 9000);
    EXPECT_EQ(display->geometry(), hidden); // hidden: resizing changes nothing

    // A loading caption left over from an earlier wait goes when the display is shown.
    control<QLabel>("Label47")->setText(s("Loading.."));
    control<QPushButton>("CommandSite")->click();
    EXPECT_EQ(control<QLabel>("Label47")->text(), QString());
    EXPECT_EQ(control<QPushButton>("CommandSite")->text(), s("Hide The Web Site"));
    EXPECT_EQ(display->pos(), QPoint(8, 106));
    const QSize sizes[] = {{1200, 700}, {700, 300}, {100, 60}};
    for (const QSize& size : sizes) {
        window->resize(size);
        // Adding 7 before dividing by 15 rounds to the nearest pixel: 18000 twips give 17707 / 15
        // = 1180. A low window would give a negative height, for 900 twips -883 / 15 = -58, and
        // max() holds it at 0.
        EXPECT_EQ(display->width(), (window->outerWidthTwips() - 300 + 7) / 15);
        EXPECT_EQ(display->height(), std::max(0, (window->outerHeightTwips() - 1790 + 7) / 15));
    }

    control<QPushButton>("CommandSite")->click();
    EXPECT_EQ(control<QPushButton>("CommandSite")->text(), s("Show The Web Site"));
    EXPECT_EQ(display->geometry(), hidden);
}

TEST_F(MainWindowBehaviour, CloseIsRefusedAndTheExitButtonAlternates) {
    window->show();
    auto* exitButton = control<QPushButton>("Command8");
    // close() returning false means that the window refused the event. Each refusal turns the
    // button to the other look, large and bold at the first, normal at the second, bold again at
    // the third.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), s("Try hitting the Exit Button"));
    EXPECT_TRUE(exitButton->font().bold());
    EXPECT_EQ(exitButton->font().pointSizeF(), 14.0);
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(exitButton->font().bold());
    EXPECT_EQ(exitButton->font().pointSizeF(), 8.25);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(exitButton->font().bold());
}

TEST_F(MainWindowBehaviour, ExitAsksAndEndsOnlyOnYes) {
    messages.shown.clear();
    // One answer is used up by each question: the first press is answered no, the second yes.
    messages.answers = {false, true};
    // The lock marks the list as held by this run. It has to outlive a refused exit, since the
    // program goes on, and be gone after a real one.
    const QString lock = siteFilePath() + s(".lock");
    control<QPushButton>("Command8")->click();
    EXPECT_EQ(desktop.exits, 0);
    EXPECT_TRUE(QFile::exists(lock));
    control<QPushButton>("Command8")->click();
    EXPECT_EQ(desktop.exits, 1);
    EXPECT_FALSE(QFile::exists(lock)); // the next run, wherever it runs, takes the list at once
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[0].question);
    EXPECT_EQ(messages.shown[0].title, QString());
    EXPECT_EQ(messages.shown[0].text, s("Are you sure you want to Exit?  The software must be "
                                        "running if you want to be notified of a page change!"));
}

TEST_F(MainWindowBehaviour, AboutAndThePublishersPages) {
    messages.shown.clear();
    control<QPushButton>("Command2")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    const QStringList lines = messages.shown[0].text.split(s("\r\n"));
    // The blank second line counts as well, since split() keeps empty parts.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], s("Orvedale 2.1"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].startsWith(s("Written By: ")));
    EXPECT_TRUE(lines[3].startsWith(s("Web Site: ")));
    EXPECT_TRUE(lines[4].startsWith(s("Email: ")) && lines[4].endsWith(QLatin1Char(' ')));
    EXPECT_EQ(messages.shown[0].title, s("Orvedale"));

    control<QPushButton>("Command9")->click();
    control<QPushButton>("Command17")->click();
    control<QPushButton>("Command14")->click();
    // The addresses are in the order of the three presses, so a button that opened another's page
    // would show.
    EXPECT_EQ(desktop.opened, (QStringList{s("http://www.orvedale.example/help.html"),
                                           s("http://www.orvedale.example/companion.html"),
                                           s("http://www.orvedale.example/offer.html")}));
}

TEST_F(MainWindowBehaviour, TheTrayHidesTheWindowAndAButtonPressBringsItBack) {
    window->show();
    control<QLineEdit>("TextUrls")->setText(s("http://a.test/"));
    control<QPushButton>("Command1")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(trayIcon.shows, 1);
    // The tip carries the address of the entry field, which was filled in before the window went
    // to the tray.
    EXPECT_EQ(trayIcon.tip, s(" http://a.test/ - Orvedale 2.1 "));
    trayIcon.press();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowBehaviour, WithoutATrayTheWindowIsMinimizedInstead) {
    window->show();
    // Set after the window has started: whether there is a tray is decided when the button is
    // pressed. Hiding without one would leave the user no way back to the window.
    trayIcon.available = false;
    messages.shown.clear();
    control<QPushButton>("Command1")->click();
    // Qt counts a minimized window as visible, so both checks hold at once.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(s("no system tray")));
}

TEST_F(MainWindowBehaviour, EveryControlHasAnAccessibleName) {
    window->show();
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    int named = 0;
    for (QWidget* widget : widgets) {
        const bool isControl = qobject_cast<QAbstractButton*>(widget) ||
                               qobject_cast<QLineEdit*>(widget) ||
                               qobject_cast<QPlainTextEdit*>(widget) ||
                               qobject_cast<QListView*>(widget) || qobject_cast<QGroupBox*>(widget);
        // Widgets without an object name are left out, among them those Qt makes for its own use
        // inside others.
        if (!isControl || widget->objectName().isEmpty()) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << widget->objectName().toStdString();
        ++named;
    }
    // Guards the loop itself: if the lookup found next to nothing, the checks inside would pass
    // without having tested much.
    EXPECT_GT(named, 50);
    // An entry field shows no caption of its own, so its name is checked word for word.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control<QLineEdit>("TextWhen"))
                  ->text(QAccessible::Name),
              s("Seconds to Wait:"));
}

TEST(WindowPlacement, SetTopMostPutsAWindowAboveOthersAndKeepsItsPlace) {
    QWidget window;
    window.setGeometry(100, 120, 431, 100);
    window.show();
    setTopMost(&window, true);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a shown window when its flags change, so setTopMost has to show it again and leave
    // its size as it was.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(431, 100));
    setTopMost(&window, false);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
}
