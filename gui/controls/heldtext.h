#pragma once

#include <QString>

class QLineEdit;

namespace orvedale {

// A text box given a text of any length: it shows the start of a long one and the program keeps
// the whole, for as long as the box is left as shown. Laying out megabytes in a box would hold
// the window for seconds and take gigabytes.
class HeldText {
public:
    static constexpr int kShownChars = 10'000;

    explicit HeldText(QLineEdit* box);

    void set(const QString& text);
    // The whole text while the box shows it unchanged; what the box holds once it was edited.
    QString text() const;

private:
    QLineEdit* m_box;
    QString m_toolTip; // the box's own
    QString m_whole;   // set only while a long text is held
    QString m_shown;
};

} // namespace orvedale
