#pragma once

#include "web/loadstate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

class QDeadlineTimer;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace orvedale {

// The one browser page of the program, shared by the web display and page retrieval.
// It is silent: no dialog, window, download, sound or permission prompt of a page's own
// ever reaches the user.
// Unless the display shows it, the page lays out in a view of its own that is never on screen,
// at a desktop browser's viewport, so it reads as a desktop browser shows it whatever the main
// window's size; while the display shows it, it lays out at the display's size.
class BrowserControl : public QObject {
    Q_OBJECT
public:
    // The viewport of the page while the display does not show it, in CSS pixels.
    static constexpr int kDesktopWidth = 1280;
    static constexpr int kDesktopHeight = 720;

    // A profile with a storage name keeps cookies and cache on disk (so logins last); without
    // one the page keeps nothing. The engine starts at the first use, never before.
    explicit BrowserControl(QString storageName = {}, QObject* parent = nullptr);
    ~BrowserControl() override;

    // The page, with the engine started and the blank page loaded at the first call.
    QWebEnginePage* page();

    // The display's view shows the page, and lays it out, until takeBackFromDisplay().
    void showIn(QWebEngineView* display);
    void takeBackFromDisplay();

    // Keeps the page awake while it is read. Between reads a page that nobody sees sleeps:
    // hidden and frozen, its scripts and timers stopped.
    class Awake {
    public:
        explicit Awake(BrowserControl& browser);
        ~Awake();
        Awake(const Awake&) = delete;
        Awake& operator=(const Awake&) = delete;

    private:
        BrowserControl& m_browser;
    };

    void navigate(const QString& address);
    void refresh();

    const LoadState& loadState() const { return m_state; }
    bool isBusy() const { return m_state.isBusy(); }
    // True once the last navigation or reload asked for has finished (ready state complete).
    bool isComplete() const { return m_state.isComplete(); }
    QString locationUrl() const;
    // Abandons the load in progress; the document shown stays.
    void stop();
    // Why the last load failed and the engine shows an error page of its own instead (refused,
    // name not found, certificate refused, an HTTP error without a page); empty otherwise.
    QString loadFailure() const;

    // The body's rendered text, line breaks as CR LF; nothing when the page gives no answer
    // before the deadline or its render process ends first. Throws RuntimeError when the
    // document has no body.
    std::optional<QString> bodyText(const QDeadlineTimer& deadline);
    // Runs a script in the same isolated world as the body's text is read in; its answer, or
    // nothing as for the body's text.
    std::optional<QVariant> evaluate(const QString& script, const QDeadlineTimer& deadline);

    // The process that lays out and runs the page (0 while there is none).
    qint64 renderProcessId() const;
    // Stops the load and ends the render process at once; the next load starts a fresh one.
    void endRenderProcess();

    // The content type of a download refused since the load last asked for, if any; each is
    // taken once.
    QString takeRefusedDownload();

Q_SIGNALS:
    // A load finished, whoever started it.
    void documentComplete();
    // loadState() changed.
    void stateChanged();
    // The render process ended before its page was closed; `reason` says how ("crashed", ...).
    void renderProcessEnded(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDesktopView();
    void load(const QUrl& url);
    void wake();
    void sleep();
    void showAddressError(const QString& address, const QString& reason);
    void setState(const LoadState& state);

    QString m_storageName;
    std::unique_ptr<QWebEngineView> m_desktopView;
    QPointer<QWebEngineView> m_display;
    QWebEngineProfile* m_profile = nullptr;
    QWebEnginePage* m_page = nullptr;
    int m_awake = 0;
    LoadState m_state;
};

} // namespace orvedale
