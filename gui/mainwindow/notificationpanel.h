#pragma once

#include "core/alerts/alertoptions.h"
#include "core/messageboxes.h"
#include "core/settingsstore.h"

#include <QGroupBox>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvedale {

class SettingBindings;

// Frame2, "Notification Options": what a hit sets off, and the buttons of the lower band.
class NotificationPanel final : public QGroupBox {
    Q_OBJECT
public:
    // The sound is the program's own "ding.wav" until one is chosen.
    NotificationPanel(const QString& programFolder, SettingsStore& settings, MessageBoxes& messages,
                      QWidget* parent);
    ~NotificationPanel() override;

    SettingBindings& settings() { return *m_settings; }
    AlertOptions alertOptions() const;
    // Stores the e-mail choice as shown, even when the store had no value or one that does not
    // convert.
    void storeEmailChoice();

Q_SIGNALS:
    // "Keep watching after alerts and errors" ticked or cleared.
    void keepWatchingToggled(bool on);
    // "Save Page Text Options" pressed: the lower band is wanted, or no more.
    void lowerBandToggled(bool shown);
    // "Email Options" explained: the e-mail panel is wanted in view.
    void emailOptionsShown();
    // "Channels..." pressed.
    void channelsClicked();

private:
    void connectHandlers();
    void onEmailOptionsClicked();
    void onPhoneBoxToggled(bool ticked);
    void onPageTextOptionsClicked();

    MessageBoxes& m_messages;
    std::unique_ptr<SettingBindings> m_settings;
    bool m_lowerBandShown = false;
    QCheckBox* m_playSoundBox = nullptr;            // "Play .Wav File" at a hit
    QCheckBox* m_playContinuouslyBox = nullptr;     // repeat it while the alert is open
    QLineEdit* m_soundFileBox = nullptr;            // the sound's path
    QCheckBox* m_sendEmailBox = nullptr;            // mail at a hit
    QCheckBox* m_phoneBox = nullptr;                // only explains mail to a phone
    QPushButton* m_emailOptionsButton = nullptr;    // shows the e-mail panel
    QPushButton* m_pageTextOptionsButton = nullptr; // shows / hides the lower band
    QCheckBox* m_keepWatchingBox = nullptr;  // monitoring goes on after alerts and read errors
    QPushButton* m_channelsButton = nullptr; // ntfy, a web hook, a command
};

} // namespace orvedale
