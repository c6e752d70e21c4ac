// The browser engine as a plugin: the program opens it at its first browser read or page shown,
// never at start.
#include "web/engineparts.h"

#include <QObject>

namespace orvedale {

class EnginePlugin final : public QObject, public WebEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVEDALE_WEB_ENGINE_PLUGIN_IID)
    Q_INTERFACES(orvedale::WebEnginePlugin)
public:
    std::unique_ptr<WebEngine> makeEngine(const QString& storageName) override {
        return std::make_unique<EngineParts>(storageName);
    }
};

} // namespace orvedale

#include "engineplugin.moc"
