#pragma once

#include "core/rules/pagerules.h"

#include <QGroupBox>

#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvedale {

// The rules of one page against false alarms: elements left out, lines ignored, which changes
// alert, and a number rule, with what the page's latest text reads as under them.
class PageRulesForm final : public QGroupBox {
    Q_OBJECT
public:
    // `latestText`: the page's text at its latest read, when there was one this run.
    PageRulesForm(const PageRules& rules, std::optional<QString> latestText, QWidget* parent);

    // The rules as edited, or why they cannot be kept.
    struct Edited {
        PageRules rules;
        QString problem;
    };
    Edited rules() const;

    // Simple Scan reads the raw page: elements cannot be removed from it.
    void setSimpleScan(bool simpleScan);

    QLabel* readsAs() const { return m_readsAs; }

private:
    std::optional<NumberRule> numberRule(QString& problem) const;
    void showNumberControls();
    void showReading();

    std::optional<QString> m_latestText;
    QPlainTextEdit* m_removeElementsBox = nullptr;
    QLabel* m_browserNote = nullptr;
    QPlainTextEdit* m_ignoreLinesBox = nullptr;
    QComboBox* m_alertOnBox = nullptr;
    QCheckBox* m_numberBox = nullptr;
    QComboBox* m_numberFromBox = nullptr;
    QLineEdit* m_patternBox = nullptr;
    QComboBox* m_decimalBox = nullptr;
    QComboBox* m_whenBox = nullptr;
    QLineEdit* m_valueBox = nullptr;
    QLineEdit* m_value2Box = nullptr;
    QComboBox* m_againstBox = nullptr;
    QLabel* m_readsAs = nullptr;
};

} // namespace orvedale
