#include "web/browsercontrol.h"

#include "core/runtimeerror.h"

#include <QAuthenticator>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <memory>
#include <utility>

#include <signal.h>

namespace orvedale {
namespace {

const QStringList kNavigableSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                       QStringLiteral("file"), QStringLiteral("about"),
                                       QStringLiteral("data")};

// A page that never asks the user anything and never opens anything.
class SilentPage final : public QWebEnginePage {
public:
    SilentPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        setAudioMuted(true);
        settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        connect(
            this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
        connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
                [](const QUrl&, QAuthenticator* authenticator, const QString&) {
                    *authenticator = QAuthenticator();
                });
        connect(this, &QWebEnginePage::certificateError, this,
                [](const QWebEngineCertificateError& error) {
                    auto refused = error;
                    refused.rejectCertificate();
                });
        connect(this, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
                [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    }

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
        return {};
    }
    // Links and scripts may not hand an address to another program (mail, telephone, ...).
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return kNavigableSchemes.contains(url.scheme(), Qt::CaseInsensitive);
    }
};

QString htmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString terminationReason(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        return QStringLiteral("it exited");
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("exit code %1").arg(exitCode);
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("crashed");
    case QWebEnginePage::KilledTerminationStatus:
        break;
    }
    return QStringLiteral("killed");
}

// The engine's text for an HTTP error is a piece of its error page's markup.
QString loadFailureText(const QWebEngineLoadingInfo& info) {
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        return QStringLiteral("the server answered with HTTP status %1").arg(info.errorCode());
    }
    return info.errorString().isEmpty() ? QStringLiteral("error %1").arg(info.errorCode())
                                        : info.errorString();
}

} // namespace

BrowserControl::BrowserControl(QString storageName, QObject* parent)
    : QObject(parent), m_storageName(std::move(storageName)),
      m_desktopView(std::make_unique<QWebEngineView>()) {
    // Shown only to the engine, which then lays the page out, and draws it, at this size.
    m_desktopView->setAttribute(Qt::WA_DontShowOnScreen);
    m_desktopView->setAccessibleName(QStringLiteral("Page being read"));
    m_desktopView->resize(kDesktopWidth, kDesktopHeight);
    m_desktopView->installEventFilter(this);
}

bool BrowserControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_desktopView.get() && event->type() == QEvent::ChildAdded &&
        static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
        // The engine has put the widget that draws the page into the view.
        QMetaObject::invokeMethod(this, &BrowserControl::showDesktopView, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

// Only once the widget that draws the page is inside: a view shown before it must change its
// kind of native window when it arrives, and Qt maps the new window on the screen in spite of
// WA_DontShowOnScreen.
void BrowserControl::showDesktopView() {
    if (!m_display &&
        !m_desktopView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
        m_desktopView->show();
    }
}

BrowserControl::~BrowserControl() {
    takeBackFromDisplay();
    // The page must go before the profile it uses.
    delete m_page;
    m_desktopView.reset();
    // The engine leaves its views' widgets to deleteLater(); they go with the control.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWebEnginePage* BrowserControl::page() {
    if (m_page) {
        return m_page;
    }
    m_profile = m_storageName.isEmpty() ? new QWebEngineProfile(this)
                                        : new QWebEngineProfile(m_storageName, this);
    // Many sites keep a login in a session cookie: it lasts as long as the stored profile.
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                download->cancel();
                setState(m_state.downloadRefused(download->mimeType()));
            });
    m_page = new SilentPage(m_profile, this);
    connect(m_page, &QWebEnginePage::urlChanged, this, [this] { setState(m_state.committed()); });
    // The engine reports every start and end of a load here, each with its load signal.
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadStartedStatus:
                    setState(m_state.started());
                    return;
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                    setState(m_state.stopped());
                    break;
                case QWebEngineLoadingInfo::LoadFailedStatus:
                    setState(info.isErrorPage() ? m_state.failed(loadFailureText(info))
                                                : m_state.finished());
                    break;
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                    setState(m_state.finished());
                    break;
                }
                Q_EMIT documentComplete();
            });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                Q_EMIT renderProcessEnded(terminationReason(status, exitCode));
            });
    m_desktopView->setPage(m_page);
    load(QUrl(QStringLiteral("about:blank")));
    return m_page;
}

void BrowserControl::showIn(QWebEngineView* display) {
    QWebEnginePage* target = page();
    if (m_display == display) {
        return;
    }
    // A view that shows or hides calls page(), which would make a page of its own when it has
    // none; so each view holds the page whenever it is shown.
    m_desktopView->hide();
    display->setPage(target);
    m_display = display;
    display->show();
}

void BrowserControl::takeBackFromDisplay() {
    if (!m_display || !m_page) {
        return;
    }
    m_display->hide();
    m_desktopView->setPage(m_page);
    m_display = nullptr;
    showDesktopView();
    sleep();
}

BrowserControl::Awake::Awake(BrowserControl& browser) : m_browser(browser) {
    ++m_browser.m_awake;
    m_browser.wake();
}

BrowserControl::Awake::~Awake() {
    --m_browser.m_awake;
    m_browser.sleep();
}

void BrowserControl::wake() {
    QWebEnginePage* target = page();
    if (m_display) {
        // A display hidden with the window still runs the page, as a background tab.
        target->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    } else {
        // Visible to the engine (never on screen), so the page renders as in a desktop browser.
        target->setVisible(true);
    }
}

void BrowserControl::sleep() {
    if (!m_page || m_awake > 0) {
        return;
    }
    if (!m_display) {
        m_page->setVisible(false);
    }
    // Only a page that nobody sees may be frozen.
    if (!m_page->isVisible()) {
        m_page->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
    }
}

void BrowserControl::navigate(const QString& address) {
    wake();
    const QUrl url(address, QUrl::StrictMode);
    if (address.trimmed().isEmpty()) {
        showAddressError(address, QStringLiteral("No address was given."));
    } else if (!url.isValid() || url.isRelative()) {
        showAddressError(address, QStringLiteral("This is not a complete web address."));
    } else if (!kNavigableSchemes.contains(url.scheme(), Qt::CaseInsensitive)) {
        showAddressError(address, QStringLiteral("Addresses beginning with \"%1:\" cannot be "
                                                 "opened here.")
                                      .arg(url.scheme()));
    } else {
        load(url);
    }
}

void BrowserControl::load(const QUrl& url) {
    setState(m_state.navigationAsked());
    m_page->load(url);
}

void BrowserControl::stop() {
    if (m_page) {
        m_page->triggerAction(QWebEnginePage::Stop);
    }
}

void BrowserControl::refresh() {
    wake();
    setState(m_state.reloadAsked());
    m_page->triggerAction(QWebEnginePage::Reload);
}

void BrowserControl::showAddressError(const QString& address, const QString& reason) {
    setState(m_state.navigationAsked());
    page()->setHtml(QStringLiteral("<!DOCTYPE html><html><head><title>Cannot open the "
                                   "address</title></head><body><h1>This address cannot be "
                                   "opened</h1><p>%1</p><p>%2</p></body></html>")
                        .arg(htmlEscaped(address), htmlEscaped(reason)));
}

void BrowserControl::setState(const LoadState& state) {
    if (state != m_state) {
        m_state = state;
        Q_EMIT stateChanged();
    }
}

QString BrowserControl::loadFailure() const {
    return m_state.phase() == LoadState::Phase::Failed ? m_state.text() : QString();
}

QString BrowserControl::locationUrl() const {
    return m_page ? m_page->url().toString() : QString();
}

std::optional<QVariant> BrowserControl::evaluate(const QString& script,
                                                 const QDeadlineTimer& deadline) {
    struct Answer {
        bool arrived = false;
        bool rendererEnded = false;
        QVariant value;
        QEventLoop loop;
    };
    auto answer = std::make_shared<Answer>();
    const QMetaObject::Connection ended =
        connect(this, &BrowserControl::renderProcessEnded, this, [answer] {
            answer->rendererEnded = true;
            answer->loop.quit();
        });
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [answer](const QVariant& value) {
                              answer->arrived = true;
                              answer->value = value;
                              answer->loop.quit();
                          });
    if (!answer->arrived && !answer->rendererEnded) {
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &answer->loop, &QEventLoop::quit);
        timer.start(std::max<qint64>(deadline.remainingTime(), 0));
        answer->loop.exec();
    }
    disconnect(ended);
    if (!answer->arrived || answer->rendererEnded) {
        return std::nullopt;
    }
    return answer->value;
}

std::optional<QString> BrowserControl::bodyText(const QDeadlineTimer& deadline) {
    const std::optional<QVariant> value =
        evaluate(QStringLiteral("document.body ? document.body.innerText : null"), deadline);
    if (!value) {
        return std::nullopt;
    }
    if (value->isNull() || !value->isValid()) {
        throw RuntimeError(QStringLiteral("Object variable not set: the document at %1 has no "
                                          "body")
                               .arg(locationUrl()));
    }
    QString text = value->toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

qint64 BrowserControl::renderProcessId() const {
    return m_page ? m_page->renderProcessPid() : 0;
}

void BrowserControl::endRenderProcess() {
    stop();
    // The engine has no call that ends a render process; it notices the end and reports it.
    if (const qint64 pid = renderProcessId(); pid > 0) {
        ::kill(pid_t(pid), SIGKILL);
    }
}

QString BrowserControl::takeRefusedDownload() {
    QString download = m_state.download();
    setState(m_state.withoutDownload());
    return download;
}

} // namespace orvedale
