#pragma once

#include "core/history/changehistory.h"
#include "core/history/historylistmodel.h"
#include "core/messageboxes.h"
#include "core/settingsstore.h"
#include "gui/desktop/desktop.h"
#include "gui/windows/changeview.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orvedale {

// "Change History": every change recorded, newest first, a filter, and the selected change's
// difference. Its size is kept between runs.
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    HistoryWindow(ChangeHistory& history, SettingsStore& settings, Desktop& desktop,
                  MessageBoxes& messages, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // The newest record selected and shown, as at opening.
    void selectNewest();

    QLineEdit* filterBox() const { return m_filterBox; }
    QCheckBox* alertsOnlyBox() const { return m_alertsOnlyBox; }
    QTableView* list() const { return m_list; }
    ChangeView* view() const { return m_view; }
    HistoryListModel& model() { return m_model; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSelected();
    void showProblem();
    void reread();
    void exportList();
    void copyDifference();

    ChangeHistory& m_history;
    SettingsStore& m_settings;
    Desktop& m_desktop;
    MessageBoxes& m_messages;
    HistoryListModel m_model;
    QLabel* m_problem = nullptr;
    QLineEdit* m_filterBox = nullptr;
    QCheckBox* m_alertsOnlyBox = nullptr;
    QTableView* m_list = nullptr;
    ChangeView* m_view = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_copyButton = nullptr;
    qint64 m_shown = -1;
};

} // namespace orvedale
