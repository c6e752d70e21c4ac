// Under a window manager on X11 at the scale factors of HiDPI desktops, fractional ones too:
// every frame of the main window is drawn whole inside it, with a device pixel to spare.
#include "tests/desktop/windowmanager.h"
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

const char* const kProbe = "ORVEDALE_SCALE_PROBE";

// The window's size in the X server's pixels, as the window system rounded it.
QSize nativeSize(WId window) {
    QProcess info;
    info.start(s("xwininfo"), {s("-id"), QString::number(window)});
    info.waitForFinished();
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const auto number = [&text](const char* field) {
        return QRegularExpression(QLatin1String(field) + s(":\\s+(\\d+)"))
            .match(text)
            .captured(1)
            .toInt();
    };
    return {number("Width"), number("Height")};
}

class ScaleProbe : public WindowTest {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(kProbe)) {
            GTEST_SKIP() << "Started by FramesAtScale at each scale factor";
        }
        const QString reason = noWindowManager();
        if (!reason.isEmpty()) {
            GTEST_SKIP() << reason.toStdString();
        }
        writeSiteFile("\r\n");
        startWindow();
    }
    void expectFramesWhole(const char* band) {
        const qreal scale = window->devicePixelRatioF();
        // Wherever the window lies: rounding to the screen's pixels depends on its place.
        for (const int x : {40, 41, 42}) {
            window->move(x, 30);
            QTest::qWait(300);
            const QSize native = nativeSize(window->winId());
            ASSERT_GT(native.width(), 0);
            for (const QGroupBox* frame :
                 window->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
                const QRect place = frame->geometry();
                if (frame->isHidden() || place.top() >= window->height()) {
                    continue; // the band left out
                }
                SCOPED_TRACE(QStringLiteral("%1 at %2, x %3, window %4x%5 pixels, %6 band")
                                 .arg(frame->title())
                                 .arg(scale)
                                 .arg(x)
                                 .arg(native.width())
                                 .arg(native.height())
                                 .arg(QLatin1String(band))
                                 .toStdString());
                // The last screen pixel the frame's border touches, and one to spare after it.
                EXPECT_LT(std::ceil((place.x() + place.width()) * scale), native.width());
                EXPECT_LT(std::ceil((place.y() + place.height()) * scale), native.height());
            }
        }
    }
};

} // namespace

TEST_F(ScaleProbe, EveryFrameIsWholeInsideTheWindow) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    expectFramesWhole("upper");
    control<QPushButton>("Command10")->click(); // "Save Page Text Options": both bands
    expectFramesWhole("both");
}

TEST(FramesAtScale, EveryFrameIsWholeAtWholeAndFractionalScales) {
    const QString reason = noWindowManager();
    if (!reason.isEmpty()) {
        GTEST_SKIP() << reason.toStdString();
    }
    for (const char* factor : {"1", "1.25", "1.5", "1.75", "2", "3"}) {
        SCOPED_TRACE(factor);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(s("QT_SCALE_FACTOR"), QLatin1String(factor));
        environment.insert(QLatin1String(kProbe), s("1"));
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QCoreApplication::applicationFilePath(),
                    {s("--gtest_filter=ScaleProbe.*"), s("--gtest_brief=1")});
        ASSERT_TRUE(probe.waitForFinished(60'000));
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAll().toStdString();
    }
}
