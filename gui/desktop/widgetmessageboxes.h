/*
 * Shows messages and yes/no questions as modal Qt boxes.
 */
#pragma once

#include "core/messageboxes.h"

class QWidget;

namespace orvedale {

class WidgetMessageBoxes final : public MessageBoxes {
public:
    void setParentWindow(QWidget* parent) { m_parent = parent; }
    void showMessage(const QString& text, const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;

private:
    // Borrowed, not owned: it must still exist whenever a box is shown.
    QWidget* m_parent = nullptr;
};

} // namespace orvedale
