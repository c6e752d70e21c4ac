#pragma once

#include "core/messageboxes.h"
#include "core/settingsstore.h"
#include "core/sites/sitelistmodel.h"

#include <QGroupBox>

class QAction;
class QListView;
class QMenu;
class QPoint;
class QPushButton;

namespace orvedale {

class SiteEditor;

// FrameSite: the URL box, Add / Remove / Change History, the editor of one entry and the site
// list with its "Remove It" menu.
class SitesPanel final : public QGroupBox {
    Q_OBJECT
public:
    SitesPanel(SiteListModel& sites, SettingsStore& settings, MessageBoxes& messages,
               QWidget* parent);

    SiteEditor& editor() const { return *m_editor; }
    // Shows the entry at `position` in the editor; returns the entry's error, empty if none.
    QString loadEntry(int position);
    void clearHighlight();

Q_SIGNALS:
    void entryAdded();
    // "Remove It" on the highlighted entry.
    void removeWanted(int position);
    void historyClicked();
    // Page Options, a double click or Enter on the highlighted entry.
    void optionsWanted(int position);
    // "Import..." and "Export..." of the site list's menu.
    void importWanted();
    void exportWanted();
    // "Pause" / "Resume" and "Check Now" on the entry under the pointer.
    void pauseWanted(int position, bool paused);
    void checkNowWanted(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();
    // The list's menu, for the entry at `row` (-1: none).
    void showMenu(int row, const QPoint& at);
    void onAddSiteClicked();
    void onSiteListClicked(const QModelIndex& index);
    void onRemoveItTriggered();
    void askOptionsOfHighlighted();

    SiteListModel& m_sites;
    MessageBoxes& m_messages;
    SiteEditor* m_editor = nullptr;
    QPushButton* m_addSiteButton = nullptr;    // adds the editor's options as a new entry
    QPushButton* m_removeSiteButton = nullptr; // only says how to remove (right click)
    QPushButton* m_historyButton = nullptr;    // opens the change history
    QPushButton* m_optionsButton = nullptr;    // edits the highlighted entry in place
    QListView* m_siteList = nullptr;           // the entries, ticked ones are monitored
    QMenu* m_removeMenu = nullptr;             // the site list's right-click menu
    QAction* m_removeItAction = nullptr;       // "Remove It": removes the highlighted entry
    QAction* m_pauseAction = nullptr;          // "Pause" or "Resume" the entry under the pointer
    QAction* m_checkNowAction = nullptr;
    int m_pointedRow = -1; // the entry the menu was opened on
};

} // namespace orvedale
