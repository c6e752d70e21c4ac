#pragma once

#include "core/messageboxes.h"
#include "core/settingsstore.h"
#include "gui/desktop/desktop.h"

#include <QGroupBox>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvedale {

class SettingBindings;

// FrameMain: the wait, On / Off and the status line (FrameData), the web display's button and
// the program's own buttons.
class MainMenuPanel final : public QGroupBox {
    Q_OBJECT
public:
    MainMenuPanel(SettingsStore& settings, MessageBoxes& messages, Desktop& desktop,
                  QWidget* parent);
    ~MainMenuPanel() override;

    SettingBindings& settings() { return *m_settings; }

    bool isMonitoringOn() const;
    void selectOff();
    // As a click on On, with its messages.
    void clickOn();
    QString waitText() const; // "Seconds to Wait:" between passes
    void setWaitText(const QString& text);
    QString status() const; // what monitoring is doing now
    void setStatus(const QString& text);
    // The display's button offers what a press does next.
    void setDisplayShown(bool shown);
    // Each refused close turns the Exit button bold and large, or back.
    void alternateExitEmphasis();

Q_SIGNALS:
    void monitoringSwitched(bool on);
    void showSiteClicked();
    void minimizeToTrayClicked();
    void exitConfirmed();

private:
    void connectHandlers();
    void onExitClicked();
    void onAboutClicked();

    MessageBoxes& m_messages;
    Desktop& m_desktop;
    std::unique_ptr<SettingBindings> m_settings;
    QLineEdit* m_waitSecondsBox = nullptr;
    QRadioButton* m_onButton = nullptr;
    QRadioButton* m_offButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_showSiteButton = nullptr; // "Show The Web Site" / "Hide The Web Site"
    QPushButton* m_aboutButton = nullptr;
    QPushButton* m_helpButton = nullptr; // opens the publisher's help page
    QPushButton* m_minimizeToTrayButton = nullptr;
    QPushButton* m_companionButton = nullptr; // opens the publisher's companion product page
    QPushButton* m_exitButton = nullptr;      // the only way to end the program
};

} // namespace orvedale
