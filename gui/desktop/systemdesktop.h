/*
 * Declares the Qt versions of the desktop and tray interfaces, so callers can work through the
 * base classes alone.
 */
#pragma once

#include "gui/desktop/desktop.h"

#include <QIcon>

class QSystemTrayIcon;

namespace orvedale {

class SystemDesktop final : public Desktop {
public:
    void openInBrowser(const QString& address) override;
    void exitNow() override;
    QString chooseSaveFile(QWidget* parent, const QString& title,
                           const QString& suggestedName) override;
    QString chooseOpenFile(QWidget* parent, const QString& title) override;
};

class SystemTrayIcon final : public TrayIcon {
public:
    explicit SystemTrayIcon(const QIcon& icon);
    ~SystemTrayIcon() override;
    bool isAvailable() const override;
    void showIcon(const QString& tip) override;
    void setWarning(bool warning) override;

private:
    // Stays unmarked, so that a warning can be cleared and the marked icon drawn from it.
    QIcon m_plain;
    QIcon m_warning; // the plain icon with a warning sign in its corner, made when first needed
    // A child of this object, so Qt deletes it.
    QSystemTrayIcon* m_icon;
};

} // namespace orvedale
