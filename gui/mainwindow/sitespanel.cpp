/*
 * Builds the frame around the site list and turns clicks, keys and menu choices into signals,
 * leaving removal, pausing, checking and option changes to whoever listens. Adding is the
 * exception: it encodes the editor's options and appends them to the model here. Two rows are kept
 * apart throughout: the highlighted one, which Remove It and Page Options act on, and
 * `m_pointedRow`, which showMenu() stores for Pause and Check Now. Loading an entry goes through
 * loadEntry(), which fills the editor and hands back the entry's error.
 */
#include "gui/mainwindow/sitespanel.h"

#include "common/publisher.h"
#include "gui/controls/twipslayout.h"
#include "gui/mainwindow/siteeditor.h"
#include "gui/mainwindow/siteentrycheck.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace orvedale {

SitesPanel::SitesPanel(SiteListModel& sites, SettingsStore& settings, MessageBoxes& messages,
                       QWidget* parent)
    : QGroupBox(utf8("Web Sites"), parent), m_sites(sites), m_messages(messages) {
    placeFrame(this, "FrameSite", 4320, 120, 7815, 3975);
    QLineEdit* urlBox = labelledBox(this, "TextUrls", utf8("Site URL to Monitor:"),
                                    {120, 315, 1695, 255}, {1815, 270, 5880, 285});
    // Set before the editor is given the box, so nothing the editor connects to it runs for this
    // example text.
    urlBox->setText(QLatin1String(publisher::kExampleSite));
    m_addSiteButton =
        control<QPushButton>(this, "Command11", utf8("Add Site"), 1815, 660, 1455, 375);
    m_removeSiteButton =
        control<QPushButton>(this, "Command12", utf8("Remove Site"), 3360, 660, 1455, 375);
    m_optionsButton = control<QPushButton>(this, "CommandPageOptions", utf8("Page &Options..."),
                                           4905, 660, 1245, 375);
    m_optionsButton->setAccessibleName(utf8("Page Options"));
    m_optionsButton->setToolTip(utf8("Edit the highlighted entry (Alt+O, or Enter in the list)"));
    // Right of Remove Site, in line with the list's right edge.
    m_historyButton =
        control<QPushButton>(this, "CommandHistory", utf8("Change &History"), 6240, 660, 1455, 375);
    // The right edges meet: 6240 + 1455 and the list's 3840 + 3855 both give 7695. The buttons of
    // this row stand 90 apart, so widening one means moving those to its right.
    m_historyButton->setToolTip(utf8("Every change seen, newest first (Alt+H)"));

    m_editor = new SiteEditor(urlBox, settings, this);

    m_siteList = place(new QListView(this), "List1", 3840, 1155, 3855, 2700);
    m_siteList->setAccessibleName(utf8("Site list"));
    // Must come before connectHandlers(): setModel() gives the view a new selection model, and a
    // connection made to an earlier one would hear nothing of this list.
    m_siteList->setModel(&m_sites);
    m_siteList->setUniformItemSizes(true);
    m_siteList->setTextElideMode(Qt::ElideNone);
    m_siteList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_siteList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both objects need the filter: mouse events arrive at the viewport, key presses at the list
    // itself.
    m_siteList->viewport()->installEventFilter(this);
    m_siteList->installEventFilter(this);
    m_removeMenu = new QMenu(this);
    m_removeMenu->setObjectName(QStringLiteral("Rmenu"));
    m_removeItAction = m_removeMenu->addAction(utf8("Remove It"));
    m_removeItAction->setObjectName(QStringLiteral("RmenuData"));
    m_removeMenu->addSeparator();
    // For the entry under the pointer, as Remove It is not: pausing needs no highlight.
    m_pauseAction = m_removeMenu->addAction(utf8("&Pause"));
    m_pauseAction->setObjectName(QStringLiteral("RmenuPause"));
    connect(m_pauseAction, &QAction::triggered, this, [this] {
        // The row was stored when the menu opened and the list may have shrunk since, so it is
        // tested again. The paused state is read from the entry at this moment, not from the
        // action's label.
        if (m_pointedRow >= 0 && m_pointedRow < m_sites.count()) {
            Q_EMIT pauseWanted(m_pointedRow, !m_sites.at(m_pointedRow).options().schedule.paused);
        }
    });
    m_checkNowAction = m_removeMenu->addAction(utf8("Check &Now"));
    m_checkNowAction->setObjectName(QStringLiteral("RmenuCheckNow"));
    m_checkNowAction->setToolTip(utf8("Read this page now, whatever its schedule"));
    connect(m_checkNowAction, &QAction::triggered, this, [this] {
        if (m_pointedRow >= 0 && m_pointedRow < m_sites.count()) {
            Q_EMIT checkNowWanted(m_pointedRow);
        }
    });
    // The row of buttons above the list is full: the list's own menu takes the page file.
    m_removeMenu->addSeparator();
    QAction* importAction = m_removeMenu->addAction(utf8("&Import..."));
    importAction->setObjectName(QStringLiteral("RmenuImport"));
    importAction->setToolTip(utf8("Add the pages of a page file or a list of addresses"));
    connect(importAction, &QAction::triggered, this, &SitesPanel::importWanted);
    QAction* exportAction = m_removeMenu->addAction(utf8("&Export..."));
    exportAction->setObjectName(QStringLiteral("RmenuExport"));
    exportAction->setToolTip(utf8("Write every page of the list, with its options, to a file"));
    connect(exportAction, &QAction::triggered, this, &SitesPanel::exportWanted);
    connectHandlers();
}

void SitesPanel::connectHandlers() {
    connect(m_historyButton, &QPushButton::clicked, this, &SitesPanel::historyClicked);
    connect(m_addSiteButton, &QPushButton::clicked, this, &SitesPanel::onAddSiteClicked);
    connect(m_removeSiteButton, &QPushButton::clicked, this, [this] {
        showUserMessage(m_messages, QStringLiteral("Could you please right click the item would "
                                                   "like to delete from the list box."));
    });
    // currentChanged stays silent when the current entry is clicked again; this connection reloads
    // it into the editor then.
    connect(m_siteList, &QListView::clicked, this, &SitesPanel::onSiteListClicked);
    // Moving through the list with the keyboard loads entries as clicks do.
    connect(m_siteList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Without focus the current entry is moved by the program, not the user, and the
                // editor keeps what it shows.
                if (m_siteList->hasFocus()) {
                    onSiteListClicked(current);
                }
            });
    connect(m_removeItAction, &QAction::triggered, this, &SitesPanel::onRemoveItTriggered);
    connect(m_optionsButton, &QPushButton::clicked, this, &SitesPanel::askOptionsOfHighlighted);
    // The slot takes no index: it goes by the highlight, which the double click has already set.
    connect(m_siteList, &QListView::doubleClicked, this, &SitesPanel::askOptionsOfHighlighted);
}

// Fills the editor first and reports the error afterwards, so even an entry with an error is
// shown. The position is not range-checked here; callers pass a row of the model.
QString SitesPanel::loadEntry(int position) {
    const WatchedPage& page = m_sites.at(position);
    m_editor->showEntry(page.entry());
    return page.loadError();
}

void SitesPanel::clearHighlight() {
    // Drops the current index as well as the selection. With the list focused this reaches
    // onSiteListClicked() with an invalid index, which it ignores.
    m_siteList->selectionModel()->clear();
}

void SitesPanel::onAddSiteClicked() {
    const SiteOptions options = m_editor->options();
    // Checked before encoding, because a TAB or line break in a field would not survive in the
    // site list. On a problem the editor keeps its text, so the user can correct it and press the
    // button again.
    if (const std::optional<QString> problem =
            siteEntryProblem(options, QStringLiteral("The site was not added"),
                             QStringLiteral("add the site again"))) {
        showUserMessage(m_messages, *problem);
        return;
    }
    // Appended before the signal, so that listeners find the entry in the model. Nothing here
    // compares it with the entries already listed.
    m_sites.append({encodeSiteEntry(options), true});
    Q_EMIT entryAdded();
}

void SitesPanel::onSiteListClicked(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    const QString error = loadEntry(index.row());
    if (!error.isEmpty()) {
        showUserMessage(m_messages, error);
    }
}

bool SitesPanel::eventFilter(QObject* watched, QEvent* event) {
    // Return and the keypad's Enter open the options; returning true keeps the key from the view's
    // own handling.
    if (watched == m_siteList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            askOptionsOfHighlighted();
            return true;
        }
    }
    if (watched == m_siteList->viewport()) {
        // The right button opens the menu and leaves the highlighted entry as it was.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::RightButton) {
                // indexAt() wants viewport coordinates, which position() gives here; the menu
                // wants global ones. Over empty space the row is -1, and the menu opens with Pause
                // and Check Now disabled.
                showMenu(m_siteList->indexAt(press->position().toPoint()).row(),
                         press->globalPosition().toPoint());
                return true;
            }
        }
        if (event->type() == QEvent::ContextMenu) {
            auto* request = static_cast<QContextMenuEvent*>(event);
            // A mouse request follows a right press that has already opened the menu, so it is
            // only swallowed. Others, such as the Menu key, get the menu at the middle of the
            // current entry, or at the viewport's corner when there is none.
            if (request->reason() != QContextMenuEvent::Mouse) {
                const QModelIndex current = m_siteList->currentIndex();
                const QRect shown = m_siteList->visualRect(current);
                showMenu(current.row(), m_siteList->viewport()->mapToGlobal(
                                            shown.isValid() ? shown.center() : QPoint(0, 0)));
            }
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// popup() returns at once, so the chosen action runs later and takes its row from `m_pointedRow`.
// For a paused entry in row 2 the label reads Resume, and choosing it emits pauseWanted(2, false).
void SitesPanel::showMenu(int row, const QPoint& at) {
    m_pointedRow = row;
    const bool onEntry = row >= 0 && row < m_sites.count();
    // `onEntry` must be tested first: it keeps row -1 from reaching at().
    const bool paused = onEntry && m_sites.at(row).options().schedule.paused;
    m_pauseAction->setText(paused ? utf8("&Resume") : utf8("&Pause"));
    m_pauseAction->setEnabled(onEntry);
    m_checkNowAction->setEnabled(onEntry);
    m_removeMenu->popup(at);
}

// Goes by the highlight, not by the row under the pointer: with row 1 highlighted, a right click
// on row 3 and Remove It emits removeWanted(1).
void SitesPanel::onRemoveItTriggered() {
    const QModelIndexList highlighted = m_siteList->selectionModel()->selectedRows();
    if (highlighted.isEmpty()) {
        showUserMessage(m_messages, QStringLiteral("Please highlight and then right click on the "
                                                   "item you would like to delete"));
        return;
    }
    Q_EMIT removeWanted(highlighted.first().row());
}

void SitesPanel::askOptionsOfHighlighted() {
    const QModelIndexList highlighted = m_siteList->selectionModel()->selectedRows();
    if (highlighted.isEmpty()) {
        showUserMessage(m_messages, QStringLiteral("Please highlight the entry whose options you "
                                                   "would like to change, then try again."));
        return;
    }
    // Single selection leaves at most one row here, so the first is the highlighted one.
    Q_EMIT optionsWanted(highlighted.first().row());
}

} // namespace orvedale
