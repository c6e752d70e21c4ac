#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace orvedale {

// The desktop around the program: the user's browser, the tray, and the process itself.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void openInBrowser(const QString& address) = 0;
    // Ends the program within seconds: in order (the windows closed, the engine's profile
    // written, the history closed) unless a pass waits beneath, then at once.
    virtual void exitNow() = 0;
    // The file the user picks to save to; empty when they cancel.
    virtual QString chooseSaveFile(QWidget* parent, const QString& title,
                                   const QString& suggestedName) = 0;
    // The file the user picks to read; empty when they cancel.
    virtual QString chooseOpenFile(QWidget* parent, const QString& title) = 0;
};

class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isAvailable() const = 0;
    // Removes the icon if present and adds it again with this tip.
    virtual void showIcon(const QString& tip) = 0;
    // Marks the icon: something needs a look.
    virtual void setWarning(bool warning) = 0;

Q_SIGNALS:
    // A left or right button went down on the icon.
    void buttonPressed();
};

} // namespace orvedale
