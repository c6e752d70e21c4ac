/*
 * Builds the frame that chooses what an alert does, and keeps those choices in the settings. The
 * constructor places the controls, sets their defaults, binds five of them to stored keys and only
 * then connects the handlers. From then on the controls themselves hold the choices, and
 * alertOptions() reads them afresh at each call. The lower band, the e-mail panel and the Channels
 * dialog are not touched here: the panel emits a signal and leaves the rest to the listener.
 */
#include "gui/mainwindow/notificationpanel.h"

#include "gui/controls/settingbindings.h"
#include "gui/controls/twipslayout.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace orvedale {
namespace {

const QString kSavePageTextOptions = QStringLiteral("Save Page Text Options");

} // namespace

NotificationPanel::NotificationPanel(const QString& programFolder, SettingsStore& settings,
                                     MessageBoxes& messages, QWidget* parent)
    : QGroupBox(utf8("Notification Options "), parent), m_messages(messages) {
    // Positions are left, top, width and height in twips. Full-width rows end at 120 + 3975 =
    // 4095, which leaves 120 of the frame's 4215 free on the right.
    placeFrame(this, "Frame2", 12240, 120, 4215, 3975);
    m_playSoundBox =
        control<QCheckBox>(this, "Check2", utf8("Play .Wav File"), 120, 270, 1815, 255);
    // Both sound boxes are ticked before connectHandlers() runs, so setting these defaults calls
    // none of the slots connected there.
    m_playSoundBox->setChecked(true);
    m_playContinuouslyBox =
        control<QCheckBox>(this, "Check3", utf8("Play Continuously"), 2040, 270, 2055, 255);
    m_playContinuouslyBox->setChecked(true);
    m_soundFileBox = labelledBox(this, "Text2", utf8("Enter Path to Wav File"),
                                 {120, 600, 3975, 255}, {120, 855, 3975, 285});
    m_sendEmailBox = control<QCheckBox>(
        this, "CheckEmail", utf8("Send Email using Personal Email Account"), 120, 1275, 3975, 255);
    m_phoneBox = control<QCheckBox>(this, "CheckPhone",
                                    utf8("Send Notification to Mobile Phone or Cell Phone"), 120,
                                    1590, 3975, 255);
    m_emailOptionsButton =
        control<QPushButton>(this, "Command5", utf8("Email Options"), 120, 1980, 3975, 375);
    m_pageTextOptionsButton =
        control<QPushButton>(this, "Command10", kSavePageTextOptions, 120, 2460, 3975, 375);
    m_keepWatchingBox =
        control<QCheckBox>(this, "CheckKeepWatching", utf8("Keep watching after alerts and errors"),
                           120, 2955, 3975, 255);
    m_keepWatchingBox->setToolTip(
        utf8("Monitoring stays on after an alert, and a page that cannot be read is tried again "
             "at the next pass instead of stopping monitoring; you hear of it once it has failed "
             "three passes in a row, and again when it can be read."));
    // On the frame's caption line, right of its title: the one place where it moves nothing.
    m_channelsButton =
        control<QPushButton>(this, "CommandChannels", utf8("Channels..."), 2835, 0, 1260, 270);
    m_channelsButton->setToolTip(
        utf8("Alerts to ntfy, a web hook or a command of your own, for a phone or a script"));
    m_soundFileBox->setText(QDir::toNativeSeparators(programFolder + QStringLiteral("/ding.wav")));

    using F = ValueForm;
    using W = StoredWhen;
    // The keys need not match the control names: Check2 is stored as c2 and CheckKeepWatching as
    // KeepWatching. MainWindow::restoreSettings() asks for the same keys, so a key renamed here
    // must be renamed there. The phone box has no key.
    m_settings = std::make_unique<SettingBindings>(
        settings, std::vector<SettingBinding>{
                      {"Text2", m_soundFileBox, F::Text, W::Changed},
                      {"c2", m_playSoundBox, F::Check, W::Changed},
                      {"c3", m_playContinuouslyBox, F::Check, W::Changed},
                      {"CheckEmail", m_sendEmailBox, F::Check, W::Changed},
                      {"KeepWatching", m_keepWatchingBox, F::Check, W::Changed},
                  });
    connectHandlers();
}

// Defined here because the header only forward-declares SettingBindings, and the unique_ptr needs
// the full type to delete it.
NotificationPanel::~NotificationPanel() = default;

void NotificationPanel::connectHandlers() {
    connect(m_keepWatchingBox, &QCheckBox::toggled, this, &NotificationPanel::keepWatchingToggled);
    connect(m_pageTextOptionsButton, &QPushButton::clicked, this,
            &NotificationPanel::onPageTextOptionsClicked);
    connect(m_emailOptionsButton, &QPushButton::clicked, this,
            &NotificationPanel::onEmailOptionsClicked);
    connect(m_phoneBox, &QCheckBox::toggled, this, &NotificationPanel::onPhoneBoxToggled);
    connect(m_channelsButton, &QPushButton::clicked, this, &NotificationPanel::channelsClicked);
    m_settings->storeOnChange(this);
}

AlertOptions NotificationPanel::alertOptions() const {
    AlertOptions options;
    options.playSound = m_playSoundBox->isChecked();
    options.playContinuously = m_playContinuouslyBox->isChecked();
    // The path is passed on as typed, with no check here that the file exists, and is filled in
    // even when sound is off.
    options.soundFilePath = m_soundFileBox->text();
    options.sendEmail = m_sendEmailBox->isChecked();
    options.keepWatching = m_keepWatchingBox->isChecked();
    return options;
}

void NotificationPanel::storeEmailChoice() {
    m_settings->store(m_sendEmailBox);
}

void NotificationPanel::onPageTextOptionsClicked() {
    // The flag flips first, so caption and signal agree: the first press turns false into true,
    // shows the Hide caption and emits true; the second goes back.
    m_lowerBandShown = !m_lowerBandShown;
    m_pageTextOptionsButton->setText(
        m_lowerBandShown ? QStringLiteral("Hide Save Page Text Options") : kSavePageTextOptions);
    Q_EMIT lowerBandToggled(m_lowerBandShown);
}

// The empty strings in the list leave a blank line after the introduction and a line break at the
// end. The signal goes out after the message call returns.
void NotificationPanel::onEmailOptionsClicked() {
    showUserMessage(
        m_messages,
        QStringList{
            QStringLiteral("If you want to add the scan text, the page address or the time of "
                           "the change to the email then enter the following text to the  email "
                           "subject email message or message. "),
            QString(), QStringLiteral("%WEBPAGE% = Webpage URL Text where the page was found  "),
            QStringLiteral("%CHANGETIME% = The date and time at which the page change was found "),
            QStringLiteral("%SCANTEXT% = The text that page was being scanned for "),
            QStringLiteral("%CHANGES% = What changed on the page, a line for each change "),
            QString()}
            .join(QStringLiteral("\r\n")));
    Q_EMIT emailOptionsShown();
}

void NotificationPanel::onPhoneBoxToggled(bool ticked) {
    if (!ticked) {
        return;
    }
    showUserMessage(
        m_messages,
        QStringLiteral(
            "To send an notification to a Mobile for or Cell phone. The phone needs to have the "
            "ability to received emails. Most mobile phones will be able to receive emails via "
            "the phone number @ the Mobile Company name. You can contact your mobile phone "
            "company for more information about getting emails on your phone,  For Example "
            "5551234567@messaging.mobile.example\r\n\r\nIf your phone supports email then enter "
            "the email address for your phone in the To Email Address Text Box in the Email "
            "Options"));
    // The box only brings up the explanation, so its tick is taken back. That fires
    // toggled(false), which re-enters this slot and returns at the first test.
    m_phoneBox->setChecked(false);
}

} // namespace orvedale
