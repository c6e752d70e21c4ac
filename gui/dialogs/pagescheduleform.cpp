/*
 * Shows when a page is read as an interval and a set of active hours, and reads both back. Each of
 * the two is optional in PageSchedule: the "every pass" item of the unit box stands for no
 * interval, an unticked hours box for no hours. The constructor fills the controls before it
 * connects them and then calls showControls() for the first state. schedule() returns the values
 * with a problem text beside them, which the caller must check before keeping them.
 */
#include "gui/dialogs/pagescheduleform.h"

#include "core/schedule/activehours.h"
#include "gui/controls/formrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QTimeEdit>

#include <algorithm>
#include <utility>

namespace orvedale {
namespace {

// The unit box's data for a page read at every pass, which has no interval of its own.
constexpr int kEveryPass = -1;

QTimeEdit* timeBox(QWidget* parent) {
    auto* box = new QTimeEdit(parent);
    box->setDisplayFormat(QStringLiteral("HH:mm"));
    return box;
}

// Controls side by side in one row of the form.
QWidget* row(const QList<QWidget*>& controls, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* control : controls) {
        // The holder owns the control from here on, whatever parent it was made with.
        control->setParent(holder);
        layout->addWidget(control);
    }
    layout->addStretch();
    return holder;
}

} // namespace

PageScheduleForm::PageScheduleForm(const PageSchedule& schedule, QWidget* parent)
    : QGroupBox(utf8("Schedule"), parent), m_paused(schedule.paused) {
    setObjectName(QStringLiteral("FramePageSchedule"));
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    m_everyBox = named(new QSpinBox(this), utf8("Check every"));
    m_unitBox = named(new QComboBox(this), utf8("Check every unit"));
    m_unitBox->addItem(utf8("every pass"), kEveryPass);
    for (const auto& [unit, text] :
         {std::pair(IntervalUnit::Minutes, "minutes"), std::pair(IntervalUnit::Hours, "hours"),
          std::pair(IntervalUnit::Days, "days")}) {
        // The item's data is the unit itself as a number, so no IntervalUnit may have the value of
        // kEveryPass, -1.
        m_unitBox->addItem(utf8(text), int(unit));
    }
    m_unitBox->setToolTip(utf8("Every pass: the page is read at each pass of the main window"));
    auto* everyLabel = named(new QLabel(utf8("Check &every:"), this), utf8("Check every"));
    // The unit box is never disabled, so the mnemonic always has somewhere to go.
    everyLabel->setBuddy(m_unitBox);
    form->addRow(everyLabel, row({m_everyBox, m_unitBox}, this));

    m_hoursBox = captioned<QCheckBox>("Only &at these hours", this);
    form->addRow(utf8("Active hours:"), m_hoursBox);
    const char* const days[][2] = {{"Mon", "Monday"},   {"Tue", "Tuesday"}, {"Wed", "Wednesday"},
                                   {"Thu", "Thursday"}, {"Fri", "Friday"},  {"Sat", "Saturday"},
                                   {"Sun", "Sunday"}};
    QList<QWidget*> dayControls;
    for (std::size_t day = 0; day < m_dayBoxes.size(); ++day) {
        m_dayBoxes[day] = named(new QCheckBox(utf8(days[day][0]), this), utf8(days[day][1]));
        dayControls << m_dayBoxes[day];
    }
    form->addRow(utf8("Days:"), row(dayControls, this));
    m_fromBox = labelledRow(form, "&From:", timeBox(this));
    // No mnemonic: T and O belong to the entry's fields above.
    m_toBox = labelledRow(form, "To:", timeBox(this));

    const CheckInterval interval = schedule.interval.value_or(CheckInterval());
    // A larger number from the page file is kept rather than cut down at Save.
    m_everyBox->setRange(1, std::max(100000, interval.every));
    // The range comes first, because a spin box cuts a value to its range, 0 to 99 by default: 250
    // would become 99. A stored 250000 raises the upper end to 250000.
    m_everyBox->setValue(interval.every);
    m_unitBox->setCurrentIndex(
        m_unitBox->findData(schedule.interval ? int(interval.unit) : kEveryPass));
    const ActiveHours hours = schedule.activeHours.value_or(ActiveHours());
    m_hoursBox->setChecked(schedule.activeHours.has_value());
    // Bit 0 is Monday and bit 6 Sunday, in the order of m_dayBoxes: days 65, which is 1 + 64,
    // ticks Monday and Sunday.
    for (std::size_t day = 0; day < m_dayBoxes.size(); ++day) {
        m_dayBoxes[day]->setChecked((hours.days & (1u << day)) != 0);
    }
    m_fromBox->setTime(hours.from);
    m_toBox->setTime(hours.to);

    connect(m_unitBox, &QComboBox::currentIndexChanged, this, &PageScheduleForm::showControls);
    connect(m_hoursBox, &QCheckBox::toggled, this, &PageScheduleForm::showControls);
    showControls();
}

// The number is closed for every pass; the days and times follow the hours box. Closed controls
// keep their values, so ticking the box again brings them back.
void PageScheduleForm::showControls() {
    m_everyBox->setEnabled(m_unitBox->currentData().toInt() != kEveryPass);
    const bool hours = m_hoursBox->isChecked();
    for (QCheckBox* day : m_dayBoxes) {
        day->setEnabled(hours);
    }
    m_fromBox->setEnabled(hours);
    m_toBox->setEnabled(hours);
}

PageScheduleForm::Edited PageScheduleForm::schedule() const {
    Edited edited;
    // No control shows the pause, so it is carried over from the constructor; Save would otherwise
    // replace it with the default.
    edited.schedule.paused = m_paused;
    const int unit = m_unitBox->currentData().toInt();
    if (unit != kEveryPass) {
        edited.schedule.interval = CheckInterval{m_everyBox->value(), IntervalUnit(unit)};
    }
    if (m_hoursBox->isChecked()) {
        ActiveHours hours;
        // Bits are only added below, so whatever days a new ActiveHours starts with must go first.
        // Monday, Wednesday and Friday give 1 + 4 + 16 = 21; no day ticked gives 0.
        hours.days = 0;
        for (std::size_t day = 0; day < m_dayBoxes.size(); ++day) {
            if (m_dayBoxes[day]->isChecked()) {
                hours.days |= 1u << day;
            }
        }
        hours.from = m_fromBox->time();
        hours.to = m_toBox->time();
        // The hours are stored even when activeHoursProblem() objects; an empty problem means they
        // can be kept.
        edited.problem = activeHoursProblem(hours).value_or(QString());
        edited.schedule.activeHours = hours;
    }
    return edited;
}

} // namespace orvedale
