/*
 * Loads the browser engine from its plugin at the first request and remembers the outcome, good or
 * bad. The reader asks for the engine at each read and turns its absence into an error carrying
 * the recorded reason.
 */
#include "gui/desktop/webengineloader.h"

#include "core/runtimeerror.h"
#include "gui/desktop/sharedgraphicscontext.h"

#include <QDir>

namespace orvedale {

WebEngineLoader::WebEngineLoader(const QString& programFolder)
    : m_loader(QDir(programFolder).filePath(QStringLiteral("plugins/orvedale-engine.so"))) {}

WebEngineLoader::~WebEngineLoader() {
    m_engine.reset(); // before the plugin's code could go
}

WebEngine* WebEngineLoader::engine() {
    if (!m_tried) {
        // Set before the attempt, so a failed load is not repeated: later calls return null and
        // the problem text stays.
        m_tried = true;
        prepareSharedGraphicsContext();
        // Null either when the library does not load or when its root object is of another type.
        auto* plugin = qobject_cast<WebEnginePlugin*>(m_loader.instance());
        if (plugin) {
            // Cookies and cache persist, so pages behind a login stay readable.
            m_engine = plugin->makeEngine(QStringLiteral("Orvedale"));
        } else {
            m_problem = QStringLiteral("the browser engine could not be loaded (%1); install the "
                                       "packages libqt6webenginecore6 and "
                                       "libqt6webenginewidgets6, or read the page in Simple Scan")
                            .arg(m_loader.errorString());
        }
    }
    return m_engine.get();
}

SelectedText LoadedBrowserReader::read(const QString& url, const QString& selector,
                                       const QStringList& removeElements) {
    WebEngine* engine = m_engine();
    // The problem is asked for only after the engine, since the loader fills it in while trying.
    if (!engine) {
        throw RuntimeError(QStringLiteral("%1 could not be read: %2").arg(url, m_problem()));
    }
    return engine->read(url, selector, removeElements);
}

} // namespace orvedale
