// The main window's controls, where the design puts them (positions in twips).
#include "gui/mainwindow.h"

#include "common/publisher.h"
#include "gui/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWebEngineView>

#include <limits>

namespace orvedale {
namespace {

template <class Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
    return widget;
}

template <class Widget>
Widget* control(QWidget* parent, const char* name, const QString& caption, int left, int top,
                int width, int height) {
    return place(new Widget(caption, parent), name, left, top, width, height);
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height) {
    auto* box = control<QGroupBox>(parent, name, caption, left, top, width, height);
    // Opaque, so that a frame in front hides what lies behind it.
    box->setAutoFillBackground(true);
    return box;
}

// A text box and the label beside it, which also names the box for screen readers.
QLineEdit* labelledBox(QWidget* parent, const char* name, const QString& label, QRect labelTwips,
                       QRect boxTwips) {
    auto* caption = control<QLabel>(parent, "", label, labelTwips.x(), labelTwips.y(),
                                    labelTwips.width(), labelTwips.height());
    auto* box = place(new QLineEdit(parent), name, boxTwips.x(), boxTwips.y(), boxTwips.width(),
                      boxTwips.height());
    caption->setBuddy(box);
    box->setAccessibleName(label);
    return box;
}

QString qs(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

void MainWindow::buildLayout() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QLatin1String(publisher::kProductName) + QStringLiteral(" - ") +
                   QLatin1String(publisher::kWebDomain));
    // The layout is drawn for a narrow sans serif at 8.25 points.
    QFont designFont = font();
    designFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    designFont.setPointSizeF(8.25);
    setFont(designFont);

    // Main menu
    mainMenuFrame = frame(this, "FrameMain", qs("Main Menu"), 120, 120, 4095, 3975);
    monitoringSwitchFrame = place(new QFrame(mainMenuFrame), "FrameData", 120, 210, 3855, 735);
    waitSecondsBox = labelledBox(monitoringSwitchFrame, "TextWhen", qs("Seconds to Wait:"),
                                 {0, 45, 1275, 255}, {1275, 0, 660, 285});
    waitSecondsBox->setText(qs("420"));
    monitoringOnButton =
        control<QRadioButton>(monitoringSwitchFrame, "Option1", qs("On"), 1995, 30, 795, 255);
    monitoringOffButton =
        control<QRadioButton>(monitoringSwitchFrame, "Option2", qs("Off"), 2880, 30, 795, 255);
    monitoringOffButton->setChecked(true);
    statusLabel = place(new QLabel(monitoringSwitchFrame), "Label44", 0, 315, 3855, 420);

    showSiteButton = control<QPushButton>(mainMenuFrame, "CommandSite", qs("Show The Web Site"),
                                          120, 960, 3855, 495);
    aboutButton =
        control<QPushButton>(mainMenuFrame, "Command2", qs("About"), 120, 1560, 3855, 375);
    helpButton = control<QPushButton>(mainMenuFrame, "Command9", qs("Help"), 120, 2040, 3855, 375);
    minimizeToTrayButton = control<QPushButton>(
        mainMenuFrame, "Command1", qs("Minimize to System Tray"), 120, 2520, 3855, 375);
    companionButton =
        control<QPushButton>(mainMenuFrame, "Command17",
                             QLatin1String(publisher::kCompanionCaption), 120, 3000, 3855, 375);
    exitButton = control<QPushButton>(mainMenuFrame, "Command8", qs("E&xit"), 120, 3480, 3855, 375);

    // Web sites
    sitesFrame = frame(this, "FrameSite", qs("Web Sites"), 4320, 120, 7815, 3975);
    urlBox = labelledBox(sitesFrame, "TextUrls", qs("Site URL to Monitor:"), {120, 315, 1695, 255},
                         {1815, 270, 5880, 285});
    urlBox->setText(QLatin1String(publisher::kExampleSite));
    addSiteButton =
        control<QPushButton>(sitesFrame, "Command11", qs("Add Site"), 1815, 660, 1455, 375);
    removeSiteButton =
        control<QPushButton>(sitesFrame, "Command12", qs("Remove Site"), 3360, 660, 1455, 375);
    // Right of Remove Site, in line with the list's right edge.
    historyButton = control<QPushButton>(sitesFrame, "CommandHistory", qs("Change &History"), 6240,
                                         660, 1455, 375);
    historyButton->setToolTip(qs("Every change seen, newest first (Alt+H)"));

    monitoringOptionsFrame =
        frame(sitesFrame, "FrameMonitor", qs("Monitoring Options"), 120, 1080, 3615, 2775);
    anyChangeButton = control<QRadioButton>(monitoringOptionsFrame, "Option3",
                                            qs("Notify of any change"), 120, 240, 3375, 255);
    anyChangeButton->setChecked(true);
    specificTextButton = control<QRadioButton>(monitoringOptionsFrame, "Option4",
                                               qs("Notify of specific text"), 120, 510, 3375, 255);
    scanTextBox = labelledBox(monitoringOptionsFrame, "Text1", qs("Enter Text to scan for"),
                              {360, 795, 3135, 255}, {360, 1050, 3135, 285});
    foundChoiceFrame = place(new QFrame(monitoringOptionsFrame), "Frame4", 360, 1380, 3135, 540);
    notifyIfFoundButton = control<QRadioButton>(foundChoiceFrame, "Option5",
                                                qs("Notify if Text is Found"), 0, 0, 3135, 255);
    notifyIfFoundButton->setChecked(true);
    notifyIfNotFoundButton = control<QRadioButton>(
        foundChoiceFrame, "Option7", qs("Notify if Text is NOT Found"), 0, 270, 3135, 255);
    simpleScanBox = control<QCheckBox>(monitoringOptionsFrame, "CheckSimpleType", qs("Simple Scan"),
                                       120, 1980, 1575, 255);
    simpleScanBox->setToolTip(qs("This method does not support frames or logins"));
    removeSpaceBox = control<QCheckBox>(monitoringOptionsFrame, "Check277", qs("Remove Space"),
                                        1800, 1980, 1695, 255);
    removeCarriageReturnsBox = control<QCheckBox>(
        monitoringOptionsFrame, "Check5777", qs("Remove Carriage Returns"), 120, 2295, 3375, 255);
    // The one free strip of the frame, under the last check box: label and box on one line.
    selectorBox =
        labelledBox(monitoringOptionsFrame, "TextSelector", qs("Watch only (CSS selector)"),
                    {120, 2565, 2010, 195}, {2130, 2550, 1365, 210});
    selectorBox->setToolTip(qs("Only the text of the matching elements is watched, e.g. #price; "
                               "empty: the whole page"));

    siteList = place(new QListView(sitesFrame), "List1", 3840, 1155, 3855, 2700);
    siteList->setAccessibleName(qs("Site list"));
    siteList->setModel(&m_sites);
    siteList->setUniformItemSizes(true);
    siteList->setTextElideMode(Qt::ElideNone);
    siteList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    siteList->setSelectionMode(QAbstractItemView::SingleSelection);
    siteList->viewport()->installEventFilter(this);
    removeMenu = new QMenu(this);
    removeMenu->setObjectName(QStringLiteral("Rmenu"));
    removeItAction = removeMenu->addAction(qs("Remove It"));
    removeItAction->setObjectName(QStringLiteral("RmenuData"));

    // Notification options
    notificationFrame = frame(this, "Frame2", qs("Notification Options "), 12240, 120, 4215, 3975);
    playSoundBox =
        control<QCheckBox>(notificationFrame, "Check2", qs("Play .Wav File"), 120, 270, 1815, 255);
    playSoundBox->setChecked(true);
    playContinuouslyBox = control<QCheckBox>(notificationFrame, "Check3", qs("Play Continuously"),
                                             2040, 270, 2055, 255);
    playContinuouslyBox->setChecked(true);
    soundFileBox = labelledBox(notificationFrame, "Text2", qs("Enter Path to Wav File"),
                               {120, 600, 3975, 255}, {120, 855, 3975, 285});
    sendEmailBox =
        control<QCheckBox>(notificationFrame, "CheckEmail",
                           qs("Send Email using Personal Email Account"), 120, 1275, 3975, 255);
    phoneBox = control<QCheckBox>(notificationFrame, "CheckPhone",
                                  qs("Send Notification to Mobile Phone or Cell Phone"), 120, 1590,
                                  3975, 255);
    emailOptionsButton = control<QPushButton>(notificationFrame, "Command5", qs("Email Options"),
                                              120, 1980, 3975, 375);
    pageTextOptionsButton = control<QPushButton>(
        notificationFrame, "Command10", qs("Save Page Text Options"), 120, 2460, 3975, 375);
    keepWatchingBox =
        control<QCheckBox>(notificationFrame, "CheckKeepWatching",
                           qs("Keep watching after alerts and errors"), 120, 2955, 3975, 255);
    keepWatchingBox->setToolTip(
        qs("Monitoring stays on after an alert, and a page that cannot be read is tried again at "
           "the next pass instead of stopping monitoring; you hear of it once it has failed three "
           "passes in a row, and again when it can be read."));
    advertButton = control<QPushButton>(this, "Command14", QLatin1String(publisher::kAdvertCaption),
                                        12480, 3480, 3735, 495);

    // E-mail panel, below the upper band
    emailFrame = frame(this, "FrameEmail",
                       qs("Email Options ( This information is only required if you want to be "
                          "notified by an email )"),
                       120, 4200, 8535, 2415);
    smtpServerBox = labelledBox(emailFrame, "TextSMTP", qs("SMTP"), {120, 315, 1095, 255},
                                {1215, 270, 2895, 285});
    authenticateBox = control<QCheckBox>(
        emailFrame, "CheckAuth", qs("Mail Server Requires Authentication"), 4320, 285, 4095, 255);
    userNameBox = labelledBox(emailFrame, "TextUserName", qs("User Name"), {120, 675, 1095, 255},
                              {1215, 630, 2895, 285});
    passwordBox = labelledBox(emailFrame, "TextPassword", qs("Password"), {4320, 675, 1095, 255},
                              {5415, 630, 3000, 285});
    passwordBox->setEchoMode(QLineEdit::Password);
    passwordBox->setToolTip(qs("Note: PASSOWRDS are not saved for Security Reasons"));
    emailFromBox = labelledBox(emailFrame, "TextEmailFrom", qs("From Email"),
                               {120, 1035, 1095, 255}, {1215, 990, 2895, 285});
    emailToBox = labelledBox(emailFrame, "TextEmailTo", qs("To Email"), {4320, 1035, 1095, 255},
                             {5415, 990, 3000, 285});
    emailSubjectBox = labelledBox(emailFrame, "TextEmailSubject", qs("Subject"),
                                  {120, 1395, 1095, 255}, {1215, 1350, 7200, 285});
    auto* messageLabel = control<QLabel>(emailFrame, "", qs("Message"), 120, 1755, 1095, 255);
    emailMessageBox = place(new QPlainTextEdit(emailFrame), "TextMessage", 1215, 1710, 4575, 585);
    emailMessageBox->setTabChangesFocus(true);
    emailMessageBox->setAccessibleName(qs("Message"));
    messageLabel->setBuddy(emailMessageBox);
    emailOkButton = control<QPushButton>(emailFrame, "Command4", qs("OK"), 5895, 1710, 1095, 375);
    testEmailButton =
        control<QPushButton>(emailFrame, "Command3", qs("Send Test Email"), 7095, 1710, 1320, 375);

    // File panel
    fileFrame = frame(this, "FrameFile",
                      qs("File Options ( This information is only required if you want to save "
                         "the page changes )"),
                      8760, 4200, 7695, 2415);
    appendToFilesButton = control<QRadioButton>(fileFrame, "OptFile1", qs("Append text to Files"),
                                                480, 360, 1935, 195);
    appendToFilesButton->setChecked(true);
    overwriteFilesButton = control<QRadioButton>(
        fileFrame, "OptFile2", qs("Overwrite text in Files"), 2520, 360, 1935, 195);
    saveOriginalBox = control<QCheckBox>(
        fileFrame, "CheckLog1", qs("Save the original page text to a File"), 240, 720, 3015, 195);
    originalFileBox = place(new QLineEdit(qs("Enter File Path and Name"), fileFrame), "TextFile1",
                            240, 960, 7215, 285);
    originalFileBox->setAccessibleName(qs("File for the original page text"));
    saveChangedBox = control<QCheckBox>(
        fileFrame, "CheckLog2", qs("Save the changed page text to a File"), 240, 1560, 3015, 195);
    changedFileBox = place(new QLineEdit(qs("Enter File Path and Name"), fileFrame), "TextFile2",
                           240, 1800, 7215, 285);
    changedFileBox->setAccessibleName(qs("File for the changed page text"));

    // Web display, tucked under the main menu until it is shown
    displayFrame = frame(this, "FrameDisplay", qs("Web Site Display"), 240, 1440, 2535, 1935);
    if (m_services.browser) {
        // Holds the page only while it is shown; the engine starts at the page's first use.
        webView = place(new QWebEngineView(displayFrame), "WebBrowser1", 120, 240, 1455, 1095);
        webView->setAccessibleName(qs("Web site display"));
        webView->hide();
    }
    loadingLabel = place(new QLabel(displayFrame), "Label47", 480, 720, 1695, 615);

    advertButton->raise();

    // Texts of any length: nothing the user stores may be cut short.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        box->setMaxLength(std::numeric_limits<int>::max());
    }
}

} // namespace orvedale
