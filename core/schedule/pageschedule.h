#pragma once

#include <QTime>

#include <optional>

namespace orvedale {

enum class IntervalUnit { Minutes, Hours, Days };

// How often a page is read when it does not follow the passes.
struct CheckInterval {
    int every = 1;
    IntervalUnit unit = IntervalUnit::Hours;

    bool operator==(const CheckInterval& o) const { return every == o.every && unit == o.unit; }
    bool operator!=(const CheckInterval& o) const { return !(*this == o); }
};

// When a page may be read, in local time: the days a window starts on (bit 0 Monday ... bit 6
// Sunday) and its hours; a window whose end is not after its start ends the next day.
struct ActiveHours {
    unsigned days = 0x1f; // Monday to Friday
    QTime from{8, 0};
    QTime to{18, 0};

    bool operator==(const ActiveHours& o) const {
        return days == o.days && from == o.from && to == o.to;
    }
    bool operator!=(const ActiveHours& o) const { return !(*this == o); }
};

// When a page is read: at every pass or at its own interval, within its hours, unless paused.
struct PageSchedule {
    std::optional<CheckInterval> interval;  // none: every pass
    std::optional<ActiveHours> activeHours; // none: at any time
    bool paused = false;

    bool isDefault() const { return *this == PageSchedule(); }
    bool operator==(const PageSchedule& o) const {
        return interval == o.interval && activeHours == o.activeHours && paused == o.paused;
    }
    bool operator!=(const PageSchedule& o) const { return !(*this == o); }
};

} // namespace orvedale
