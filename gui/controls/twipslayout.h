#pragma once

#include "gui/controls/twips.h"

#include <QRect>
#include <QString>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace orvedale {

// Names a widget as the design does and puts it where the design does (twips, in its parent).
template <class Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
    return widget;
}

// A captioned control (button, check box, label) made and placed.
template <class Widget>
Widget* control(QWidget* parent, const char* name, const QString& caption, int left, int top,
                int width, int height) {
    return place(new Widget(caption, parent), name, left, top, width, height);
}

// A frame of the window, placed; opaque, so that a frame in front hides what lies behind it.
void placeFrame(QGroupBox* frame, const char* name, int left, int top, int width, int height);

// A text box and the label beside it, which also names the box for screen readers.
QLineEdit* labelledBox(QWidget* parent, const char* name, const QString& label, QRect labelTwips,
                       QRect boxTwips);

inline QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace orvedale
