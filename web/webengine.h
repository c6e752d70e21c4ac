#pragma once

#include "core/monitor/browserreader.h"

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWidget;

namespace orvedale {

// The browser engine as the program uses it: browser-mode reads, and the one page the web
// display shows. It lives in a plugin loaded at its first use, so this header names nothing of
// the engine's own.
class WebEngine : public BrowserReader {
public:
    // A view for the display, made in `parent`; it shows the page only from showIn() on.
    virtual QWidget* makeView(QWidget* parent) = 0;
    virtual void showIn(QWidget* view) = 0;
    // The page goes back to its own view, laid out for a desktop.
    virtual void takeBackFromDisplay() = 0;
    virtual void navigate(const QString& url) = 0;
    // Until the last navigation has finished.
    virtual bool isLoading() const = 0;
    virtual QString locationUrl() const = 0;
    // Told at each change of the load state, and when a load finished, whoever started it;
    // empty functions end the telling.
    virtual void watch(std::function<void()> stateChanged,
                       std::function<void()> documentComplete) = 0;
    // Starts the engine now, so that its first read does not wait for it.
    virtual void prepare() = 0;
};

// What the engine's plugin gives: a new engine whose profile keeps cookies and cache under
// `storageName` (none kept when it is empty).
class WebEnginePlugin {
public:
    virtual ~WebEnginePlugin() = default;
    virtual std::unique_ptr<WebEngine> makeEngine(const QString& storageName) = 0;
};

} // namespace orvedale

#define ORVEDALE_WEB_ENGINE_PLUGIN_IID "org.orvedale.WebEnginePlugin/1"
Q_DECLARE_INTERFACE(orvedale::WebEnginePlugin, ORVEDALE_WEB_ENGINE_PLUGIN_IID)
