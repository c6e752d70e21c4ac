#pragma once

#include "gui/controls/twipslayout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QString>

#include <initializer_list>
#include <utility>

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

// A choice box whose items carry the value each stands for: it is read and set by that value,
// never by an item's position.
template <typename E>
QComboBox* valueChoices(std::initializer_list<std::pair<E, const char*>> items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const auto& [value, text] : items) {
        box->addItem(utf8(text), int(value));
    }
    return box;
}

template <typename E> void choose(QComboBox* box, E value) {
    box->setCurrentIndex(box->findData(int(value)));
}

template <typename E> E chosen(const QComboBox* box) {
    return E(box->currentData().toInt());
}

} // namespace orvedale
