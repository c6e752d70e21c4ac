/*
 * Builds the part that the channel forms share: three event ticks, a test button and a line for
 * the result. The ticks themselves hold the choice: the constructor sets them from a bit mask and
 * events() puts the mask together again. The button only emits a signal; whoever handles it
 * reports back through showTesting() and showResult().
 */
#include "gui/dialogs/channelfoot.h"

#include "gui/controls/formrows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvedale {

ChannelFoot::ChannelFoot(const QString& channelName, EventChoice events, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* eventsRow = new QHBoxLayout;
    eventsRow->addWidget(new QLabel(utf8("Send at:"), this));
    m_changeBox = captioned<QCheckBox>("a change", this);
    m_unreadableBox = captioned<QCheckBox>("cannot be read", this);
    m_readableBox = captioned<QCheckBox>("readable again", this);
    for (QCheckBox* box : {m_changeBox, m_unreadableBox, m_readableBox}) {
        eventsRow->addWidget(box);
    }
    m_changeBox->setChecked(receives(events, ChannelEventKind::Change));
    m_unreadableBox->setToolTip(utf8("After three failed passes, as the notification"));
    m_unreadableBox->setChecked(receives(events, ChannelEventKind::Unreadable));
    m_readableBox->setChecked(receives(events, ChannelEventKind::Readable));
    eventsRow->addStretch();
    layout->addLayout(eventsRow);

    auto* testRow = new QHBoxLayout;
    m_testButton = captioned<QPushButton>("Send &Test", this);
    // The channel's name keeps the object names of several feet in one dialog apart: "Command"
    // gives CommandTestCommand and LabelTestCommand.
    m_testButton->setObjectName(QStringLiteral("CommandTest") + channelName);
    m_testButton->setAccessibleName(utf8("Send Test"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in a field could then
    // send a test instead of saving.
    m_testButton->setAutoDefault(false);
    testRow->addWidget(m_testButton);
    testRow->addStretch();
    layout->addLayout(testRow);
    m_resultLabel = new QLabel(this);
    m_resultLabel->setObjectName(QStringLiteral("LabelTest") + channelName);
    m_resultLabel->setAccessibleName(utf8("Test result"));
    m_resultLabel->setWordWrap(true);
    // Lets the user select and copy an error or answer.
    m_resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    layout->addWidget(m_resultLabel);
    connect(m_testButton, &QPushButton::clicked, this, &ChannelFoot::testClicked);
}

EventChoice ChannelFoot::events() const {
    EventChoice events = 0;
    const std::pair<QCheckBox*, ChannelEventKind> boxes[] = {
        {m_changeBox, ChannelEventKind::Change},
        {m_unreadableBox, ChannelEventKind::Unreadable},
        {m_readableBox, ChannelEventKind::Readable}};
    for (const auto& [box, kind] : boxes) {
        // Each ticked box adds its own bit and an unticked one adds 0, so with no tick the result
        // is 0, meaning no events.
        events |= box->isChecked() ? eventBit(kind) : 0;
    }
    return events;
}

void ChannelFoot::showTesting() {
    // Overwrites the last result, so an old outcome is not taken for that of the running test.
    m_resultLabel->setText(utf8("Sending..."));
}

void ChannelFoot::showResult(const Delivery& delivery) {
    QString text =
        (delivery.delivered ? utf8("Delivered: ") : utf8("Not delivered: ")) + delivery.status;
    // The answer goes on a line of its own; when it is empty, no blank line is left behind.
    if (!delivery.answer.isEmpty()) {
        text += QLatin1Char('\n') + delivery.answer;
    }
    m_resultLabel->setText(text);
}

} // namespace orvedale
