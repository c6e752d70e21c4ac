#include "gui/windows/historywindow.h"

#include "common/publisher.h"
#include "core/datetimetext.h"
#include "core/history/historycsv.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orvedale {
namespace {

const QString kSizeKey = QStringLiteral("HistoryWindowSize");

QSize storedSize(const SettingsStore& settings) {
    const QStringList parts = settings.read(kSizeKey, {}).split(QLatin1Char('x'));
    const int width = parts.size() == 2 ? parts[0].toInt() : 0;
    const int height = parts.size() == 2 ? parts[1].toInt() : 0;
    return width >= 320 && height >= 240 ? QSize(width, height) : QSize(820, 560);
}

} // namespace

HistoryWindow::HistoryWindow(ChangeHistory& history, SettingsStore& settings, Desktop& desktop,
                             MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), m_history(history), m_settings(settings), m_desktop(desktop),
      m_messages(messages), m_model(history) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Change History - ") + QLatin1String(publisher::kProductName));
    setSizeGripEnabled(true);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("HistoryProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    m_filterBox = new QLineEdit(this);
    m_filterBox->setObjectName(QStringLiteral("HistoryFilter"));
    m_filterBox->setAccessibleName(QStringLiteral("Filter"));
    m_filterBox->setPlaceholderText(QStringLiteral("a word of the address or the summary"));
    m_filterBox->setClearButtonEnabled(true);
    filterLabel->setBuddy(m_filterBox);
    m_alertsOnlyBox = new QCheckBox(QStringLiteral("&Alerts only"), this);
    m_alertsOnlyBox->setObjectName(QStringLiteral("HistoryAlertsOnly"));
    m_alertsOnlyBox->setAccessibleName(QStringLiteral("Alerts only"));
    m_alertsOnlyBox->setToolTip(
        QStringLiteral("Leave out the changes that the page's rules kept from alerting"));
    m_alertsOnlyBox->setChecked(m_model.alertsOnly());

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("HistoryList"));
    m_list->setAccessibleName(QStringLiteral("Changes, newest first"));
    m_list->setModel(&m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    // Rows of one height, so that the view need not measure 10,000 of them.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(HistoryListModel::TimeColumn, 150);
    m_list->setColumnWidth(HistoryListModel::PageColumn, 260);

    m_view = new ChangeView(this);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    split->addWidget(m_list);
    split->addWidget(m_view);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_exportButton = buttons->addButton(QStringLiteral("&Export…"), QDialogButtonBox::ActionRole);
    m_exportButton->setObjectName(QStringLiteral("HistoryExport"));
    m_exportButton->setToolTip(QStringLiteral("Save the listed changes as a CSV file"));
    m_copyButton =
        buttons->addButton(QStringLiteral("&Copy Difference"), QDialogButtonBox::ActionRole);
    m_copyButton->setObjectName(QStringLiteral("HistoryCopy"));
    for (QPushButton* button : buttons->findChildren<QPushButton*>()) {
        button->setAutoDefault(false); // Enter in the filter box does not close the window
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_exportButton, &QPushButton::clicked, this, &HistoryWindow::exportList);
    connect(m_copyButton, &QPushButton::clicked, this, &HistoryWindow::copyDifference);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filterBox, 1);
    filterRow->addWidget(m_alertsOnlyBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_problem);
    layout->addLayout(filterRow);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);

    connect(m_filterBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.setFilter(text);
        selectNewest();
    });
    connect(m_alertsOnlyBox, &QCheckBox::toggled, this, [this](bool on) {
        m_model.setAlertsOnly(on);
        selectNewest();
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &HistoryWindow::showSelected);
    connect(&m_history, &ChangeHistory::recorded, this, &HistoryWindow::reread);

    resize(storedSize(settings));
    showProblem();
    selectNewest();
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible()) {
        m_settings.write(kSizeKey, QStringLiteral("%1x%2").arg(width()).arg(height()));
    }
}

void HistoryWindow::showProblem() {
    QString text = m_history.problem();
    if (text.isEmpty() && !m_history.keptAside().isEmpty()) {
        text = QStringLiteral("The earlier history could not be read; it was kept as %1.")
                   .arg(m_history.keptAside());
    }
    m_problem->setText(text);
    m_problem->setAccessibleName(text);
    m_problem->setVisible(!text.isEmpty());
}

void HistoryWindow::selectNewest() {
    m_shown = -1;
    if (m_model.rowCount() > 0) {
        m_list->setCurrentIndex(m_model.index(0, HistoryListModel::TimeColumn));
    } else {
        m_view->showNote(m_filterBox->text().isEmpty() ? QStringLiteral("No changes yet")
                                                       : QStringLiteral("No change matches"),
                         {});
    }
    m_copyButton->setEnabled(m_model.rowCount() > 0);
    m_exportButton->setEnabled(m_model.rowCount() > 0);
}

// A new record: the list is read again, the record shown stays selected.
void HistoryWindow::reread() {
    const qint64 shown = m_shown;
    m_model.refresh();
    showProblem();
    const int row = shown >= 0 ? m_model.rowOf(shown) : -1;
    if (row < 0) {
        selectNewest();
        return;
    }
    m_list->setCurrentIndex(m_model.index(row, HistoryListModel::TimeColumn));
    m_copyButton->setEnabled(true);
    m_exportButton->setEnabled(true);
}

void HistoryWindow::showSelected() {
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const HistoryRow row = m_model.rowAt(current.row());
    if (row.id == m_shown) {
        return;
    }
    m_shown = row.id;
    const std::optional<StoredRecord> record = m_history.load(row.id);
    if (!record) {
        m_view->showNote(row.url, QStringLiteral("This record can no longer be read."));
        return;
    }
    if (record->kind == StoredRecord::Kind::Failure) {
        const QString until = record->until ? dateTimeText(*record->until) : QStringLiteral("now");
        m_view->showNote(QStringLiteral("%1 could not be read from %2 until %3")
                             .arg(record->entry.url, dateTimeText(record->at), until),
                         record->summary);
        return;
    }
    if (record->kind == StoredRecord::Kind::NotDelivered) {
        m_view->showNote(QStringLiteral("An alert of %1 at %2 did not reach one of its channels")
                             .arg(record->entry.url, dateTimeText(record->at)),
                         record->summary);
        return;
    }
    if (record->kind == StoredRecord::Kind::OptionsChanged) {
        m_view->showNote(QStringLiteral("The options of %1 were changed at %2; its text was read "
                                        "anew from then on")
                             .arg(record->entry.url, dateTimeText(record->at)),
                         record->summary);
        return;
    }
    SiteOptions shaped = record->entry;
    if (record->kind == StoredRecord::Kind::NotAlerted) {
        shaped.rules.ignoreLines.clear(); // the change was kept for what the alert leaves out
    }
    const PageChange change =
        describeHit({record->remembered, record->read.value_or(QString())}, shaped);
    m_view->showChange(record->entry.url, dateTimeText(record->at), change);
}

void HistoryWindow::exportList() {
    const QString path = m_desktop.chooseSaveFile(this, QStringLiteral("Export Change History"),
                                                  QStringLiteral("orvedale-changes.csv"));
    if (path.isEmpty()) {
        return;
    }
    const std::optional<QVector<HistoryRow>> rows =
        m_history.rows(m_model.filter(), -1, m_model.alertsOnly());
    const std::optional<QString> failure =
        rows ? writeHistoryCsv(path, *rows) : std::optional<QString>(m_history.problem());
    if (failure) {
        // A path or a reason of any length: the box stays readable.
        m_messages.showMessage(QStringLiteral("The changes could not be exported to %1: %2")
                                   .arg(path.left(300), failure->left(300)),
                               QLatin1String(publisher::kApplicationTitle));
    }
}

void HistoryWindow::copyDifference() {
    QGuiApplication::clipboard()->setText(m_view->heading() + QLatin1Char('\n') +
                                          m_view->plainText());
}

} // namespace orvedale
