/*
 * Edits the command channel: its switch, its command line and its events. The constructor fills
 * the widgets from the given settings, and settings() builds a new value from them; events and
 * testing are left to the foot.
 */
#include "gui/dialogs/commandform.h"

#include "gui/controls/formrows.h"
#include "gui/dialogs/channelfoot.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace orvedale {

CommandForm::CommandForm(const CommandSettings& command, QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    m_onBox = captioned<QCheckBox>("&Run a command at each alert", this);
    m_onBox->setObjectName(QStringLiteral("CheckCommand"));
    form->addRow(m_onBox);
    m_commandBox = labelledRow(form, "Comman&d line:", new QLineEdit(command.commandLine, this));
    // Seen only while the field is empty, and never returned by settings().
    m_commandBox->setPlaceholderText(utf8("e.g. notify-send \"Page changed\""));
    // Plain text for the user: a change to the variables or the time limit where commands are run
    // must be repeated here.
    auto* note = new QLabel(
        utf8("Run without a shell; quotes group words. The page's text never goes into the "
             "arguments: the command finds it in ORVEDALE_EVENT, ORVEDALE_URL, ORVEDALE_TIME, "
             "ORVEDALE_SUMMARY, ORVEDALE_ADDED, in the file named by ORVEDALE_JSON_FILE and on "
             "its standard input. It is ended after 30 s."),
        this);
    note->setWordWrap(true);
    form->addRow(note);
    m_onBox->setChecked(command.on);
    m_foot = new ChannelFoot(QStringLiteral("Command"), command.events, this);
    form->addRow(m_foot);
}

CommandSettings CommandForm::settings() const {
    CommandSettings command;
    command.on = m_onBox->isChecked();
    // A line of spaces becomes empty, which the dialog refuses while the channel is on.
    command.commandLine = m_commandBox->text().trimmed();
    command.events = m_foot->events();
    return command;
}

} // namespace orvedale
