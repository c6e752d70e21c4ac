#pragma once

#include "web/webengine.h"

#include <QPluginLoader>

#include <functional>
#include <memory>

namespace orvedale {

// The browser engine's plugin, in the program's folder "plugins", opened at the first call and kept
// until the program ends; a program that reads only raw pages never loads the engine at all.
class WebEngineLoader {
public:
    explicit WebEngineLoader(const QString& programFolder);
    ~WebEngineLoader();
    WebEngineLoader(const WebEngineLoader&) = delete;
    WebEngineLoader& operator=(const WebEngineLoader&) = delete;

    // The engine, or none when the plugin cannot be loaded; problem() then says why and what
    // to install.
    WebEngine* engine();
    const QString& problem() const { return m_problem; }

private:
    QPluginLoader m_loader;
    std::unique_ptr<WebEngine> m_engine;
    bool m_tried = false;
    QString m_problem;
};

// Browser-mode reads through whatever engine `engine` gives, failing with `problem` when none.
class LoadedBrowserReader final : public BrowserReader {
public:
    LoadedBrowserReader(std::function<WebEngine*()> engine, std::function<QString()> problem)
        : m_engine(std::move(engine)), m_problem(std::move(problem)) {}
    SelectedText read(const QString& url, const QString& selector,
                      const QStringList& removeElements) override;

private:
    std::function<WebEngine*()> m_engine;
    std::function<QString()> m_problem;
};

} // namespace orvedale
