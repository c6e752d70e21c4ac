/*
 * Builds the main menu: the wait box, the On and Off buttons, the status line and six command
 * buttons. Help and the companion page open through Desktop, About shows a message, Exit asks
 * first, and the remaining clicks leave as signals for the window to act on. The radio buttons
 * themselves hold the monitoring state, so a switch made by code passes through the same toggled
 * handlers as a click. The wait text is the one value bound to the settings store.
 */
#include "gui/mainwindow/mainmenupanel.h"

#include "common/publisher.h"
#include "gui/controls/settingbindings.h"
#include "gui/controls/twipslayout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvedale {

MainMenuPanel::MainMenuPanel(SettingsStore& settings, MessageBoxes& messages, Desktop& desktop,
                             QWidget* parent)
    : QGroupBox(utf8("Main Menu"), parent), m_messages(messages), m_desktop(desktop) {
    placeFrame(this, "FrameMain", 120, 120, 4095, 3975);
    // The wait box, the radio buttons and the status label are children of this frame, so their
    // coordinates start at its corner and not at the panel's.
    auto* switchFrame = place(new QFrame(this), "FrameData", 120, 210, 3855, 735);
    m_waitSecondsBox = labelledBox(switchFrame, "TextWhen", utf8("Seconds to Wait:"),
                                   {0, 45, 1275, 255}, {1275, 0, 660, 285});
    // A default for when nothing else supplies a wait. It is set before storeOnChange() is called,
    // so building the panel does not write it to the store.
    m_waitSecondsBox->setText(utf8("420"));
    m_onButton = control<QRadioButton>(switchFrame, "Option1", utf8("On"), 1995, 30, 795, 255);
    m_offButton = control<QRadioButton>(switchFrame, "Option2", utf8("Off"), 2880, 30, 795, 255);
    // Selected before the handlers are connected, so no monitoringSwitched(false) goes out during
    // construction.
    m_offButton->setChecked(true);
    m_statusLabel = place(new QLabel(switchFrame), "Label44", 0, 315, 3855, 420);

    m_showSiteButton =
        control<QPushButton>(this, "CommandSite", utf8("Show The Web Site"), 120, 960, 3855, 495);
    m_aboutButton = control<QPushButton>(this, "Command2", utf8("About"), 120, 1560, 3855, 375);
    m_helpButton = control<QPushButton>(this, "Command9", utf8("Help"), 120, 2040, 3855, 375);
    m_minimizeToTrayButton = control<QPushButton>(this, "Command1", utf8("Minimize to System Tray"),
                                                  120, 2520, 3855, 375);
    m_companionButton = control<QPushButton>(
        this, "Command17", QLatin1String(publisher::kCompanionCaption), 120, 3000, 3855, 375);
    m_exitButton = control<QPushButton>(this, "Command8", utf8("E&xit"), 120, 3480, 3855, 375);

    // On and Off are left out of the bindings, so the panel starts at Off and a start with
    // monitoring has to switch it on.
    m_settings = std::make_unique<SettingBindings>(
        settings, std::vector<SettingBinding>{
                      {"TextWhen", m_waitSecondsBox, ValueForm::Text, StoredWhen::Changed}});
    // Must follow the creation of m_settings, which connectHandlers() uses.
    connectHandlers();
}

MainMenuPanel::~MainMenuPanel() = default;

void MainMenuPanel::connectHandlers() {
    connect(m_showSiteButton, &QPushButton::clicked, this, &MainMenuPanel::showSiteClicked);
    connect(m_aboutButton, &QPushButton::clicked, this, &MainMenuPanel::onAboutClicked);
    connect(m_helpButton, &QPushButton::clicked, this,
            [this] { m_desktop.openInBrowser(QLatin1String(publisher::kHelpPage)); });
    connect(m_companionButton, &QPushButton::clicked, this,
            [this] { m_desktop.openInBrowser(QLatin1String(publisher::kCompanionPage)); });
    connect(m_minimizeToTrayButton, &QPushButton::clicked, this,
            &MainMenuPanel::minimizeToTrayClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &MainMenuPanel::onExitClicked);
    // Going from Off to On toggles both buttons. Each handler ignores its own button being
    // released, so the switch emits one signal, monitoringSwitched(true), instead of two.
    connect(m_onButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Q_EMIT monitoringSwitched(true);
        }
    });
    connect(m_offButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Q_EMIT monitoringSwitched(false);
        }
    });
    m_settings->storeOnChange(this);
}

bool MainMenuPanel::isMonitoringOn() const {
    return m_onButton->isChecked();
}

void MainMenuPanel::selectOff() {
    // If On was selected, this emits monitoringSwitched(false) before returning; if Off is already
    // selected, nothing is emitted.
    m_offButton->setChecked(true);
}

void MainMenuPanel::clickOn() {
    // click() behaves like the user's press: it does nothing on a disabled button, and when On is
    // already selected no second toggled signal follows.
    m_onButton->click();
}

QString MainMenuPanel::waitText() const {
    return m_waitSecondsBox->text();
}

void MainMenuPanel::setWaitText(const QString& text) {
    // Every tick writes the trimmed text back; an unchanged box needs no repaint.
    if (m_waitSecondsBox->text() != text) {
        // setText() also moves the cursor to the end and drops the undo history, which would
        // disturb someone typing if it ran for equal text.
        m_waitSecondsBox->setText(text);
    }
}

QString MainMenuPanel::status() const {
    return m_statusLabel->text();
}

void MainMenuPanel::setStatus(const QString& text) {
    m_statusLabel->setText(text);
}

void MainMenuPanel::setDisplayShown(bool shown) {
    m_showSiteButton->setText(shown ? QStringLiteral("Hide The Web Site")
                                    : QStringLiteral("Show The Web Site"));
}

// The button's own font serves as the state, so no flag is kept: a regular font becomes bold at 14
// points, and the next call returns it to regular at 8.25.
void MainMenuPanel::alternateExitEmphasis() {
    QFont exitFont = m_exitButton->font();
    if (exitFont.bold()) {
        exitFont.setBold(false);
        exitFont.setPointSizeF(8.25);
    } else {
        exitFont.setBold(true);
        exitFont.setPointSizeF(14);
    }
    // exitFont is a copy, so the change shows only once it is set back on the button.
    m_exitButton->setFont(exitFont);
}

void MainMenuPanel::onExitClicked() {
    // A refusal leaves everything as it was. On yes, the signal lets the window end the program;
    // this panel does not end it itself.
    if (m_messages.askYesNo(
            QStringLiteral("Are you sure you want to Exit?  The software must be running if you "
                           "want to be notified of a page change!"),
            QString())) {
        Q_EMIT exitConfirmed();
    }
}

void MainMenuPanel::onAboutClicked() {
    // Each list element becomes one line of the message, in this order.
    showUserMessage(m_messages,
                    QStringList{QLatin1String(publisher::kProductName), QString(),
                                QStringLiteral("Written By: ") + QLatin1String(publisher::kAuthor),
                                QStringLiteral("Web Site: ") + QLatin1String(publisher::kHomePage),
                                QStringLiteral("Email: ") +
                                    QLatin1String(publisher::kContactEmail) + QLatin1Char(' '),
                                QLatin1String(publisher::kRightsLine)}
                        .join(QStringLiteral("\r\n")));
}

} // namespace orvedale
