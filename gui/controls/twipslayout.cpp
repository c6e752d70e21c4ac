/*
 * Builds placed frames and labelled boxes on the place() and control() templates, which turn twips
 * into pixels.
 */
#include "gui/controls/twipslayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace orvedale {

void placeFrame(QGroupBox* frame, const char* name, int left, int top, int width, int height) {
    place(frame, name, left, top, width, height);
    frame->setAutoFillBackground(true);
}

// Both rectangles are in twips within `parent`: a width of 1215 becomes (1215 + 7) / 15 = 81
// pixels.
QLineEdit* labelledBox(QWidget* parent, const char* name, const QString& label, QRect labelTwips,
                       QRect boxTwips) {
    auto* caption = control<QLabel>(parent, "", label, labelTwips.x(), labelTwips.y(),
                                    labelTwips.width(), labelTwips.height());
    auto* box = place(new QLineEdit(parent), name, boxTwips.x(), boxTwips.y(), boxTwips.width(),
                      boxTwips.height());
    // The buddy link lets the label's mnemonic move the focus to the box.
    caption->setBuddy(box);
    box->setAccessibleName(label);
    return box;
}

} // namespace orvedale
