#pragma once

#include "core/alerts/pagetextfile.h"
#include "core/settingsstore.h"

#include <QGroupBox>

#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace orvedale {

class SettingBindings;

// FrameFile, the lower band's right: where the texts before and after a hit are kept.
class FilePanel final : public QGroupBox {
    Q_OBJECT
public:
    // A box ticked or cleared puts its default file, in the folder given, in its path box.
    FilePanel(const QString& defaultFolder, SettingsStore& settings, QWidget* parent);
    ~FilePanel() override;

    SettingBindings& settings() { return *m_settings; }
    PageTextFiles pageTextFiles() const;
    // After restoring: a stored mode that selects neither button means overwriting.
    void settleMode();

private:
    void connectHandlers(const QString& defaultFolder);

    std::unique_ptr<SettingBindings> m_settings;
    QRadioButton* m_appendButton = nullptr;
    QRadioButton* m_overwriteButton = nullptr;
    QCheckBox* m_saveOriginalBox = nullptr; // keep the text compared against
    QLineEdit* m_originalFileBox = nullptr;
    QCheckBox* m_saveChangedBox = nullptr; // keep the text just read
    QLineEdit* m_changedFileBox = nullptr;
};

} // namespace orvedale
