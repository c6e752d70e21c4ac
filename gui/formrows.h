#pragma once

#include "gui/twipslayout.h"

#include <QFormLayout>
#include <QLabel>
#include <QString>

namespace orvedale {

// Its caption without the mnemonic and the colon names a control for screen readers.
QString captionName(const QString& caption);

template <class Widget> Widget* named(Widget* widget, const QString& caption) {
    widget->setAccessibleName(captionName(caption));
    return widget;
}

template <class Widget> Widget* captioned(const char* caption, QWidget* parent) {
    return named(new Widget(utf8(caption), parent), utf8(caption));
}

// A control with its label, which Alt and the underlined letter reach.
template <class Widget> Widget* labelledRow(QFormLayout* form, const char* caption, Widget* box) {
    named(box, utf8(caption));
    auto* label = named(new QLabel(utf8(caption), box->parentWidget()), utf8(caption));
    label->setBuddy(box);
    form->addRow(label, box);
    return box;
}

} // namespace orvedale
