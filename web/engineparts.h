/*
 * Declares the engine object that owns the shared browser control, the fetcher working on it and
 * the two signal connections of the current watcher. Callers reach it through the engine
 * interface, or take the control itself from browser().
 */
#pragma once

#include "web/browsercontrol.h"
#include "web/browserfetcher.h"
#include "web/webengine.h"

namespace orvedale {

// The engine's parts behind the program's interface: the shared page and its reader.
class EngineParts final : public WebEngine {
public:
    explicit EngineParts(const QString& storageName = {});
    ~EngineParts() override;

    SelectedText read(const QString& url, const QString& selector,
                      const QStringList& removeElements) override;
    QWidget* makeView(QWidget* parent) override;
    void showIn(QWidget* view) override;
    void takeBackFromDisplay() override;
    void navigate(const QString& url) override;
    bool isLoading() const override;
    QString locationUrl() const override;
    void watch(std::function<void()> stateChanged, std::function<void()> documentComplete) override;
    void prepare() override;

    BrowserControl& browser() { return m_browser; }

private:
    BrowserControl m_browser;
    // Holds a reference to m_browser, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    BrowserFetcher m_reader{m_browser};
    QMetaObject::Connection m_stateWatch;
    QMetaObject::Connection m_completeWatch;
};

} // namespace orvedale
