// The main window's frames, where the design puts them, and the order options come back in.
#include "gui/mainwindow/mainwindow.h"

#include "common/publisher.h"
#include "gui/controls/settingbindings.h"
#include "gui/controls/twipslayout.h"
#include "gui/mainwindow/displaypanel.h"
#include "gui/mainwindow/emailpanel.h"
#include "gui/mainwindow/filepanel.h"
#include "gui/mainwindow/mainmenupanel.h"
#include "gui/mainwindow/notificationpanel.h"
#include "gui/mainwindow/siteeditor.h"
#include "gui/mainwindow/sitespanel.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace orvedale {

void MainWindow::buildLayout() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QLatin1String(publisher::kProductName) + QStringLiteral(" - ") +
                   QLatin1String(publisher::kWebDomain));
    // The layout is drawn for a narrow sans serif at 8.25 points.
    QFont designFont = font();
    designFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    designFont.setPointSizeF(8.25);
    setFont(designFont);

    // Made in the design's order, which is also the order of the Tab key.
    MainWindowServices& s = m_services;
    m_frames.mainMenu = new MainMenuPanel(s.settings, s.messages, s.desktop, this);
    m_frames.sitesPanel = new SitesPanel(m_watcher.sites(), s.settings, s.messages, this);
    m_frames.editor = &m_frames.sitesPanel->editor();
    m_frames.notification = new NotificationPanel(s.programFolder, s.settings, s.messages, this);
    // The window's own, over the foot of Notification Options.
    auto* advertButton = control<QPushButton>(
        this, "Command14", QLatin1String(publisher::kAdvertCaption), 12480, 3480, 3735, 495);
    connect(advertButton, &QPushButton::clicked, this,
            [this] { m_services.desktop.openInBrowser(QLatin1String(publisher::kAdvertPage)); });
    m_frames.email = new EmailPanel(s.settings, this);
    // Beside the site list, which is where the program may write.
    m_frames.file = new FilePanel(QFileInfo(s.siteFilePath).absolutePath(), s.settings, this);
    m_frames.display = new DisplayPanel(s.webEngine, s.clock, this);

    advertButton->raise();

    // Texts of any length: nothing the user stores may be cut short.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        box->setMaxLength(std::numeric_limits<int>::max());
    }
}

void MainWindow::restoreSettings() {
    // One order across the frames: a restored control's handlers run as it is set (the scan
    // mode before its text, a page-text box before its path, which wins). "Option3" is stored
    // but not restored: "Option4" decides the mode.
    restoreInOrder({&m_frames.editor->settings(), &m_frames.mainMenu->settings(),
                    &m_frames.notification->settings(), &m_frames.file->settings(),
                    &m_frames.email->settings()},
                   {"Option4",     "Option5",       "Option7",         "Text1",
                    "TextUrls",    "TextWhen",      "CheckSimpleType", "Check277",
                    "Check5777",   "TextSelector",  "Text2",           "c2",
                    "c3",          "OptFile1",      "CheckLog1",       "CheckLog2",
                    "TextFile1",   "TextFile2",     "TextSMTP",        "TextUserName",
                    "TextEmailTo", "TextEmailFrom", "TextMessage",     "TextEmailSubject",
                    "CheckAuth",   "CheckEmail",    "KeepWatching"});
}

} // namespace orvedale
