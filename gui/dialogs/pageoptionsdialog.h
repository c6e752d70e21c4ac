#pragma once

#include "core/messageboxes.h"
#include "core/sites/siteentry.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace orvedale {

class PageRulesForm;
class PageScheduleForm;

// Page Options: every option of one listed entry, to edit in place. Save keeps only what the
// site list can keep.
class PageOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    // `latestText`: the page's text at its latest read, for what its number rule reads.
    PageOptionsDialog(const SiteOptions& options, std::optional<QString> latestText,
                      MessageBoxes& messages, QWidget* parent);

    SiteOptions options() const;

    // Save: closes only when the options can be kept.
    void accept() override;

private:
    void showScanMode();

    MessageBoxes& m_messages;
    QLineEdit* m_urlBox = nullptr;
    QCheckBox* m_simpleScanBox = nullptr;
    QCheckBox* m_conditionalBox = nullptr; // Simple Scan only
    QRadioButton* m_anyChangeButton = nullptr;
    QRadioButton* m_specificTextButton = nullptr;
    QLineEdit* m_scanTextBox = nullptr;
    QRadioButton* m_notifyIfFoundButton = nullptr;
    QRadioButton* m_notifyIfNotFoundButton = nullptr;
    QCheckBox* m_removeSpaceBox = nullptr;
    QCheckBox* m_removeCarriageReturnsBox = nullptr;
    QLineEdit* m_selectorBox = nullptr;
    PageRulesForm* m_rulesForm = nullptr;
    PageScheduleForm* m_scheduleForm = nullptr;
};

} // namespace orvedale
