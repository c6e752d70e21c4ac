#include "gui/windows/alertwindow.h"

#include "common/publisher.h"
#include "gui/controls/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace orvedale {

AlertWindow::AlertWindow(Clock& clock, std::function<void()> timerCheck)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      m_repeatTimer(clock.createTimer()) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QLatin1String(publisher::kProductName) + QStringLiteral(" - ") +
                   QLatin1String(publisher::kWebDomain));
    // The design's size is taken as the inside of the window, so that OK is never cut off.
    resize(pixels(6465), pixels(1500));

    alertLabel = new QLabel(this);
    alertLabel->setObjectName(QStringLiteral("LabelQQQQ"));
    alertLabel->setGeometry(pixels(480), pixels(240), pixels(5535), pixels(735));
    alertLabel->setWordWrap(true);
    QFont alertFont = alertLabel->font();
    alertFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                           QStringLiteral("Arial")});
    alertFont.setPointSize(12);
    alertFont.setBold(true);
    alertLabel->setFont(alertFont);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("Command1"));
    okButton->setGeometry(pixels(1800), pixels(960), pixels(2655), pixels(375));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);

    whatChangedButton = new QPushButton(QStringLiteral("What Changed"), this);
    whatChangedButton->setObjectName(QStringLiteral("CommandChanges"));
    whatChangedButton->setGeometry(pixels(4560), pixels(960), pixels(1800), pixels(375));
    whatChangedButton->setEnabled(false);
    connect(whatChangedButton, &QPushButton::clicked, this, &AlertWindow::whatChangedRequested);

    // In the free space left of OK.
    historyButton = new QPushButton(QStringLiteral("Change History"), this);
    historyButton->setObjectName(QStringLiteral("CommandHistory"));
    historyButton->setGeometry(pixels(105), pixels(960), pixels(1590), pixels(375));
    connect(historyButton, &QPushButton::clicked, this, &AlertWindow::historyRequested);

    m_repeatTimer->setInterval(2000);
    connect(m_repeatTimer.get(), &IntervalTimer::timeout, this, std::move(timerCheck));
    m_repeatTimer->setEnabled(true);
}

AlertWindow::~AlertWindow() = default;

void AlertWindow::closeEvent(QCloseEvent* event) {
    m_repeatTimer->setEnabled(false);
    m_unloaded = true;
    QWidget::closeEvent(event);
}

void AlertWindow::setAlertText(const QString& text) {
    alertLabel->setText(text);
}

void AlertWindow::setChangesAvailable(bool available) {
    whatChangedButton->setEnabled(available);
}

QString AlertWindow::alertText() const {
    return alertLabel->text();
}

void AlertWindow::centreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
}

} // namespace orvedale
