/*
 * Edits a copy of one entry's options in a modal dialog. The constructor builds the controls,
 * fills them from the given options and only then connects them, so filling sets off none of the
 * dialog's slots; it then sets by hand which controls are open. options() reads everything back
 * into a new SiteOptions, with the rules and the schedule taken from the two tabs. Save runs
 * accept(), which checks the rules, the schedule and the entry in that order, and on the first
 * problem shows it and stays open.
 */
#include "gui/dialogs/pageoptionsdialog.h"

#include "gui/controls/formrows.h"
#include "gui/controls/twipslayout.h"
#include "gui/dialogs/pagerulesform.h"
#include "gui/dialogs/pagescheduleform.h"
#include "gui/mainwindow/siteentrycheck.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace orvedale {
namespace {

// A text box with its label, which Alt and the underlined letter reach. An entry's text is
// kept whole, however long.
QLineEdit* textRow(QFormLayout* form, const char* caption, QWidget* parent) {
    auto* box = labelledRow(form, caption, new QLineEdit(parent));
    // QLineEdit holds 32767 characters unless told otherwise and would cut a longer text at
    // setText().
    box->setMaxLength(std::numeric_limits<int>::max());
    // Wide enough to read an address at a glance.
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 60);
    return box;
}

} // namespace

PageOptionsDialog::PageOptionsDialog(const SiteOptions& options, std::optional<QString> latestText,
                                     MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages) {
    setObjectName(QStringLiteral("FormPageOptions"));
    setWindowTitle(utf8("Page Options"));
    setModal(true);

    // Made without a parent: given the dialog, it would become the dialog's own layout, a place
    // that belongs to the QVBoxLayout below.
    auto* form = new QFormLayout;
    m_urlBox = textRow(form, "Site &URL to Monitor:", this);
    m_simpleScanBox = captioned<QCheckBox>("Simple Scan", this);
    m_simpleScanBox->setToolTip(utf8("This method does not support frames or logins"));
    form->addRow(m_simpleScanBox);
    m_conditionalBox = captioned<QCheckBox>("As&k the server whether the page changed", this);
    m_conditionalBox->setObjectName(QStringLiteral("CheckConditional"));
    m_conditionalBox->setToolTip(
        utf8("Simple Scan sends what the server said of the page at the latest full read; an "
             "unchanged page then costs a short answer. Read in full at least once a day."));
    form->addRow(m_conditionalBox);
    m_anyChangeButton = captioned<QRadioButton>("Notify of any change", this);
    m_specificTextButton = captioned<QRadioButton>("Notify of specific text", this);
    form->addRow(m_anyChangeButton);
    form->addRow(m_specificTextButton);
    m_scanTextBox = textRow(form, "Enter &Text to scan for:", this);
    m_notifyIfFoundButton = captioned<QRadioButton>("Notify if Text is Found", this);
    m_notifyIfNotFoundButton = captioned<QRadioButton>("Notify if Text is NOT Found", this);
    form->addRow(m_notifyIfFoundButton);
    form->addRow(m_notifyIfNotFoundButton);
    m_removeSpaceBox = captioned<QCheckBox>("Remove Space", this);
    m_removeCarriageReturnsBox = captioned<QCheckBox>("Remove Carriage Returns", this);
    form->addRow(m_removeSpaceBox);
    form->addRow(m_removeCarriageReturnsBox);
    m_selectorBox = textRow(form, "Watch &only (CSS selector):", this);
    m_selectorBox->setToolTip(utf8("Only the text of the matching elements is watched, e.g. "
                                   "#price; empty: the whole page"));

    // Two choices of one page, each with its own group.
    auto* mode = new QButtonGroup(this);
    // Radio buttons under one parent exclude each other by default; without the two groups,
    // choosing "Notify if Text is Found" would clear "Notify of specific text".
    mode->addButton(m_anyChangeButton);
    mode->addButton(m_specificTextButton);
    auto* found = new QButtonGroup(this);
    found->addButton(m_notifyIfFoundButton);
    found->addButton(m_notifyIfNotFoundButton);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(utf8("&Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("CommandSave"));
    named(save, utf8("Save"));
    save->setDefault(true);
    QPushButton* cancel = buttons->addButton(utf8("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    named(cancel, utf8("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PageOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PageOptionsDialog::reject);

    m_rulesForm = new PageRulesForm(options.rules, std::move(latestText), this);
    m_scheduleForm = new PageScheduleForm(options.schedule, this);

    // The entry beside how it is judged and when it is read: one above the other they would
    // not fit a laptop's screen.
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabsPageOptions"));
    tabs->addTab(m_rulesForm, utf8("Rules"));
    tabs->addTab(m_scheduleForm, utf8("Schedule"));
    auto* entry = new QVBoxLayout;
    entry->addLayout(form);
    entry->addStretch();
    auto* sides = new QHBoxLayout;
    sides->addLayout(entry);
    sides->addWidget(tabs);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(buttons);

    // The radio buttons are set from one flag of each pair, so exactly one button of two is
    // checked: with neither notifySpecificText nor notifyAnyChange set it is any change, with both
    // set it is specific text.
    m_urlBox->setText(options.url);
    m_simpleScanBox->setChecked(options.simpleScan);
    m_conditionalBox->setChecked(options.conditional);
    (options.notifySpecificText ? m_specificTextButton : m_anyChangeButton)->setChecked(true);
    m_scanTextBox->setText(options.scanText);
    (options.notifyIfNotFound ? m_notifyIfNotFoundButton : m_notifyIfFoundButton)->setChecked(true);
    m_removeSpaceBox->setChecked(options.removeSpace);
    m_removeCarriageReturnsBox->setChecked(options.removeCarriageReturns);
    m_selectorBox->setText(options.selector);

    // As in the editor: the raw fetch has no document to select from, and the text and its
    // test belong to specific text.
    connect(m_simpleScanBox, &QCheckBox::toggled, this, [this](bool simple) {
        m_selectorBox->setEnabled(!simple);
        m_conditionalBox->setEnabled(simple);
        m_rulesForm->setSimpleScan(simple);
    });
    // One connection is enough: choosing the other button of the group unchecks this one, which
    // toggles it too.
    connect(m_specificTextButton, &QRadioButton::toggled, this, &PageOptionsDialog::showScanMode);
    // The lambda has not run yet, so the same three states are set here from the options.
    m_selectorBox->setEnabled(!options.simpleScan);
    m_conditionalBox->setEnabled(options.simpleScan);
    m_rulesForm->setSimpleScan(options.simpleScan);
    showScanMode();
    m_urlBox->setFocus();
}

// Opens the text and its found or not found choice for specific text alone; closed controls keep
// their values, and options() still reads them.
void PageOptionsDialog::showScanMode() {
    const bool on = m_specificTextButton->isChecked();
    m_scanTextBox->setEnabled(on);
    m_notifyIfFoundButton->setEnabled(on);
    m_notifyIfNotFoundButton->setEnabled(on);
}

// Reads closed controls as well, so a selector typed before Simple Scan was ticked is kept. The
// texts go out untrimmed.
SiteOptions PageOptionsDialog::options() const {
    SiteOptions options;
    options.url = m_urlBox->text();
    options.simpleScan = m_simpleScanBox->isChecked();
    options.conditional = m_conditionalBox->isChecked();
    options.removeSpace = m_removeSpaceBox->isChecked();
    options.removeCarriageReturns = m_removeCarriageReturnsBox->isChecked();
    // The group is exclusive and one button was checked at the start, so one of these two is true
    // and the other false.
    options.notifyAnyChange = m_anyChangeButton->isChecked();
    options.notifySpecificText = m_specificTextButton->isChecked();
    options.scanText = m_scanTextBox->text();
    options.notifyIfFound = m_notifyIfFoundButton->isChecked();
    options.notifyIfNotFound = m_notifyIfNotFoundButton->isChecked();
    options.selector = m_selectorBox->text();
    // The problem that comes with the rules is dropped here, and the rules may then be incomplete;
    // accept() looks at it before it calls options().
    options.rules = m_rulesForm->rules().rules;
    options.schedule = m_scheduleForm->schedule().schedule;
    return options;
}

void PageOptionsDialog::accept() {
    // An expression that cannot run or hours that never open are refused here, never skipped
    // at a read.
    for (const QString& problem :
         {m_rulesForm->rules().problem, m_scheduleForm->schedule().problem}) {
        // Both forms are read before the loop starts; a rules problem is shown first, and a
        // schedule problem waits for the next Save.
        if (!problem.isEmpty()) {
            showUserMessage(m_messages, QStringLiteral("The options were not saved: ") + problem);
            return;
        }
    }
    // Last, because options() gives whole rules and a usable schedule only after the loop above
    // has found no problem.
    if (const std::optional<QString> problem =
            siteEntryProblem(options(), QStringLiteral("The options were not saved"),
                             QStringLiteral("save again"))) {
        showUserMessage(m_messages, *problem);
        return;
    }
    // The base class closes the dialog with the result Accepted; the plain name would call this
    // method again.
    QDialog::accept();
}

} // namespace orvedale
