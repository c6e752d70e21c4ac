// Under a window manager on X11: windows opened from the alert, which stays on top, open above
// it, so that what changed can be read.
#include "gui/desktop/widgetmessageboxes.h"
#include "tests/desktop/windowmanager.h"
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The names of the managed windows from the bottom of the stack to its top.
QStringList stackingOrder() {
    const QString list = run(s("xprop"), {s("-root"), s("_NET_CLIENT_LIST_STACKING")});
    QStringList names;
    for (const QString& id : list.section(QLatin1Char('#'), 1).split(QLatin1Char(','))) {
        names << run(s("xdotool"),
                     {s("getwindowname"), QString::number(id.trimmed().toULongLong(nullptr, 16))});
    }
    return names;
}

class AlertStacking : public WindowTest {
protected:
    void SetUp() override {
        if (const QString reason = noWindowManager(); !reason.isEmpty()) {
            GTEST_SKIP() << reason.toStdString();
        }
        writeSiteFile("\r\n");
        startWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        changeTest.hit = HitTexts{s("Price: £10 each"), s("Price: £12 each")};
        raiseAlert();
        alert = window->alerts().alertWindow();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    }
    // Whether `upper` lies above the alert in the window manager's stack (the alert has the
    // main window's title, so above both).
    void expectAboveTheAlert(QWidget* upper) {
        QTest::qWait(500);
        const QStringList order = stackingOrder();
        EXPECT_EQ(order.count(alert->windowTitle()), 2) << order.join(s(" | ")).toStdString();
        EXPECT_GT(order.indexOf(upper->windowTitle()), order.lastIndexOf(alert->windowTitle()))
            << order.join(s(" | ")).toStdString();
    }
    AlertWindow* alert = nullptr;
};

} // namespace

TEST_F(AlertStacking, WhatChangedOpensAboveTheAlertAndStaysThereAtTheNextAlert) {
    alert->findChild<QPushButton*>(s("CommandChanges"))->click();
    ChangesWindow* changes = window->alerts().changesWindow();
    ASSERT_NE(changes, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(changes));
    expectAboveTheAlert(changes);

    changeTest.hit = HitTexts{s("Price: £12 each"), s("Price: £14 each")};
    raiseAlert();
    expectAboveTheAlert(changes);
    EXPECT_TRUE(changes->heading().contains(s("1 change"))) << changes->heading().toStdString();
}

TEST_F(AlertStacking, AQuestionOfTheMainWindowOpensAboveTheAlert) {
    WidgetMessageBoxes boxes;
    boxes.setParentWindow(window.get());
    bool seen = false;
    QTimer::singleShot(500, [this, &seen] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        expectAboveTheAlert(box);
        seen = true;
        box->close();
    });
    boxes.askYesNo(s("Are you sure you want to Exit?"), s("Exit question"));
    EXPECT_TRUE(seen);
}

TEST_F(AlertStacking, ChangeHistoryFromTheAlertOpensAboveIt) {
    alert->findChild<QPushButton*>(s("CommandHistory"))->click();
    HistoryWindow* history = window->historyWindow();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    expectAboveTheAlert(history);
    EXPECT_EQ(history->model().rowCount(), 1);
}
