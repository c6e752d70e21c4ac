/*
 * Joins one browser control and one fetcher behind the engine interface. Reads go to the fetcher,
 * which drives the same control that display, navigation and state queries use, so a read and a
 * shown page share one page and its load state.
 */
#include "web/engineparts.h"

#include <QWebEngineView>

namespace orvedale {

EngineParts::EngineParts(const QString& storageName) : m_browser(storageName) {}

EngineParts::~EngineParts() = default;

SelectedText EngineParts::read(const QString& url, const QString& selector,
                               const QStringList& removeElements) {
    return m_reader.fetch(url, selector, removeElements);
}

QWidget* EngineParts::makeView(QWidget* parent) {
    return new QWebEngineView(parent);
}

void EngineParts::showIn(QWidget* view) {
    m_browser.showIn(qobject_cast<QWebEngineView*>(view));
}

void EngineParts::takeBackFromDisplay() {
    m_browser.takeBackFromDisplay();
}

void EngineParts::navigate(const QString& url) {
    m_browser.navigate(url);
}

bool EngineParts::isLoading() const {
    // In LoadState's terms both questions are needed: Asked is not yet busy but not complete,
    // while OwnLoad is complete but busy.
    return m_browser.isBusy() || !m_browser.isComplete();
}

QString EngineParts::locationUrl() const {
    return m_browser.locationUrl();
}

void EngineParts::watch(std::function<void()> stateChanged,
                        std::function<void()> documentComplete) {
    // Dropping the earlier pair first makes a second call replace the callbacks instead of adding
    // to them; an empty function then leaves its signal unconnected.
    QObject::disconnect(m_stateWatch);
    QObject::disconnect(m_completeWatch);
    if (stateChanged) {
        m_stateWatch = QObject::connect(&m_browser, &BrowserControl::stateChanged, &m_browser,
                                        std::move(stateChanged));
    }
    if (documentComplete) {
        m_completeWatch = QObject::connect(&m_browser, &BrowserControl::documentComplete,
                                           &m_browser, std::move(documentComplete));
    }
}

void EngineParts::prepare() {
    m_browser.page();
}

} // namespace orvedale
