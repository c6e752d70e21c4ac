#include "core/settingsstore.h"

#include "core/legacytext.h"
#include "core/wholefile.h"

#include <QStandardPaths>
#include <QStringList>

namespace orvedale {
namespace {

const QString kGroup = QStringLiteral("Opt");
constexpr qint64 kMaxConvertedBytes = 16 << 20;

// The INI reader takes every file as UTF-8 and writes back what it read, so a file from older
// software in the Windows code page is turned into UTF-8 before it is opened.
const QString& inUtf8(const QString& filePath) {
    const FileRead read = readRegularFile(filePath, kMaxConvertedBytes);
    if (read.outcome == FileRead::Outcome::Read && !QByteArrayView(read.bytes).isValidUtf8()) {
        if (const std::optional<QString> failure =
                replaceFileWhole(filePath, fromWindows1252(read.bytes).toUtf8())) {
            qWarning("The settings file %s could not be turned into UTF-8: %s",
                     qPrintable(filePath), qPrintable(*failure));
        }
    }
    return filePath;
}

} // namespace

SettingsStore::SettingsStore(const QString& filePath)
    : m_settings(inUtf8(filePath), QSettings::IniFormat) {}

QString SettingsStore::read(const QString& key, const QString& fallback) const {
    const QVariant value = m_settings.value(kGroup + QLatin1Char('/') + key);
    if (!value.isValid()) {
        return fallback;
    }
    // A hand-edited "a, b" comes back from the INI reader as a list.
    if (value.userType() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1String(", "));
    }
    return value.toString();
}

void SettingsStore::write(const QString& key, const QString& value) {
    const QString fullKey = kGroup + QLatin1Char('/') + key;
    // Restoring the window sets every control to what is stored: no file is rewritten for that.
    const QVariant stored = m_settings.value(fullKey);
    if (stored.userType() == QMetaType::QString && stored.toString() == value) {
        return;
    }
    m_settings.setValue(fullKey, value);
    m_settings.sync();
}

QString SettingsStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Orvedale 2.1.conf");
}

} // namespace orvedale
