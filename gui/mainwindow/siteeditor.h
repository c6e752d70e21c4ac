#pragma once

#include "core/settingsstore.h"
#include "core/sites/siteentry.h"
#include "gui/controls/heldtext.h"

#include <QGroupBox>

#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace orvedale {

class SettingBindings;

// FrameMonitor: the options of one entry, with the URL box of the frame around it. Monitoring
// loads each entry here before it reads the page, and alerts read the entry from here.
class SiteEditor final : public QGroupBox {
    Q_OBJECT
public:
    SiteEditor(QLineEdit* urlBox, SettingsStore& settings, QWidget* parent);
    ~SiteEditor() override;

    SettingBindings& settings() { return *m_settings; }

    // The URL and the scan text whole, however long.
    SiteOptions options() const;
    // Sets the fields the entry has, in the entry's order; their handlers run as they are set.
    void showEntry(const LoadedSiteEntry& entry);
    // Scan text and found / not found only for specific text; the mode is stored.
    void applyScanMode();
    // The URL box as shown, and set as typing would set it.
    QString shownUrl() const;
    void setShownUrl(const QString& url);

private:
    void connectHandlers();

    std::unique_ptr<SettingBindings> m_settings;
    QLineEdit* m_urlBox;                          // "Site URL to Monitor:"
    QRadioButton* m_anyChangeButton = nullptr;    // "Notify of any change"
    QRadioButton* m_specificTextButton = nullptr; // "Notify of specific text"
    QLineEdit* m_scanTextBox = nullptr;           // the text scanned for
    QRadioButton* m_notifyIfFoundButton = nullptr;
    QRadioButton* m_notifyIfNotFoundButton = nullptr;
    QCheckBox* m_simpleScanBox = nullptr;            // fetch raw instead of through the browser
    QCheckBox* m_removeSpaceBox = nullptr;           // blanks left out before testing
    QCheckBox* m_removeCarriageReturnsBox = nullptr; // CRs left out before testing
    QLineEdit* m_selectorBox = nullptr; // CSS selector: only its elements' text is watched
    // The URL and the scan text of the entry loaded, whole, however long.
    std::unique_ptr<HeldText> m_url;
    std::unique_ptr<HeldText> m_scanText;
};

} // namespace orvedale
