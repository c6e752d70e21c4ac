#pragma once

#include "core/schedule/pageschedule.h"

#include <QGroupBox>

#include <array>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTimeEdit;

namespace orvedale {

// When one page is read: at every pass or at its own interval, and only within its hours.
// Pausing belongs to the site list: it is kept as it was.
class PageScheduleForm final : public QGroupBox {
    Q_OBJECT
public:
    PageScheduleForm(const PageSchedule& schedule, QWidget* parent);

    // The schedule as edited, or why it cannot be kept.
    struct Edited {
        PageSchedule schedule;
        QString problem;
    };
    Edited schedule() const;

private:
    void showControls();

    bool m_paused = false;
    QSpinBox* m_everyBox = nullptr;
    QComboBox* m_unitBox = nullptr;
    QCheckBox* m_hoursBox = nullptr;
    std::array<QCheckBox*, 7> m_dayBoxes{}; // Monday first, as the days are kept
    QTimeEdit* m_fromBox = nullptr;
    QTimeEdit* m_toBox = nullptr;
};

} // namespace orvedale
