/*
 * Shows an import plan as captioned lists with counts and lets the user agree or cancel. The lists
 * are built by one helper, so they look and behave alike. The plan is only read: the buttons just
 * set the dialog's result, and adding the pages is left to whoever opened it.
 */
#include "gui/dialogs/importpreviewdialog.h"

#include "gui/controls/twipslayout.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvedale {
namespace {

// Keeps the plan's order and any repeated address, so the count in the caption is the plan's own.
QStringList urlsOf(const QVector<ListedPage>& pages) {
    QStringList urls;
    for (const ListedPage& page : pages) {
        urls << page.options.url;
    }
    return urls;
}

// The caption must hold %1, which takes the number of lines: three new pages give "(3)".
void addList(QVBoxLayout* layout, QWidget* parent, const char* name, const char* accessibleName,
             const QString& caption, const QStringList& lines) {
    auto* label = new QLabel(caption.arg(lines.size()), parent);
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(utf8(accessibleName));
    list->addItems(lines);
    // An empty list stays in view with a count of 0, but greyed and out of reach of the keyboard.
    list->setEnabled(!lines.isEmpty());
    // The caption's underlined letter moves the focus to this list, so the letters should differ
    // between captions.
    label->setBuddy(list);
    layout->addWidget(label);
    layout->addWidget(list);
}

} // namespace

ImportPreviewDialog::ImportPreviewDialog(const ImportPlan& plan, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(utf8("Import Pages"));
    auto* layout = new QVBoxLayout(this);
    QStringList invalid;
    // Refused pages are listed by reason, not by address.
    for (const RefusedPage& refused : plan.invalid) {
        invalid << refused.reason;
    }
    addList(layout, this, "ListNew", "New pages", utf8("&New, to be added at the end (%1):"),
            urlsOf(plan.fresh));
    addList(layout, this, "ListListed", "Already listed", utf8("&Already listed, left out (%1):"),
            urlsOf(plan.alreadyListed));
    addList(layout, this, "ListInvalid", "Invalid", utf8("In&valid, left out (%1):"), invalid);
    // Unlike the lists above, this one is left out altogether when there is nothing to tell.
    if (!plan.warnings.isEmpty()) {
        addList(layout, this, "ListWarnings", "Keys left out", utf8("&Keys left out (%1):"),
                plan.warnings);
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* importButton = buttons->addButton(utf8("&Import"), QDialogButtonBox::AcceptRole);
    importButton->setObjectName(QStringLiteral("CommandImport"));
    // With no new page there is nothing to agree to, and the dialog can only be cancelled.
    importButton->setEnabled(!plan.fresh.isEmpty());
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 480);
}

} // namespace orvedale
