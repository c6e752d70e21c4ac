#pragma once

#include "core/messageboxes.h"
#include "core/sites/siteentry.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace orvedale {

// Page Options: every option of one listed entry, to edit in place. Save keeps only what the
// site list can keep.
class PageOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    PageOptionsDialog(const SiteOptions& options, MessageBoxes& messages, QWidget* parent);

    SiteOptions options() const;

    // Save: closes only when the options can be kept.
    void accept() override;

private:
    void showScanMode();

    MessageBoxes& m_messages;
    QLineEdit* m_urlBox = nullptr;
    QCheckBox* m_simpleScanBox = nullptr;
    QRadioButton* m_anyChangeButton = nullptr;
    QRadioButton* m_specificTextButton = nullptr;
    QLineEdit* m_scanTextBox = nullptr;
    QRadioButton* m_notifyIfFoundButton = nullptr;
    QRadioButton* m_notifyIfNotFoundButton = nullptr;
    QCheckBox* m_removeSpaceBox = nullptr;
    QCheckBox* m_removeCarriageReturnsBox = nullptr;
    QLineEdit* m_selectorBox = nullptr;
};

} // namespace orvedale
