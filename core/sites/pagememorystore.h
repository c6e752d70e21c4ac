#pragma once

#include "core/sites/watchedpage.h"
#include "core/wholefile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvedale {

// What the change test remembers of each listed page, kept between runs: one small JSON file per
// entry text, named by a hash of it, in a folder of the owner's alone. Each file is replaced
// whole, as the site file is, so that after a power cut it holds the old memory or the new.
class PageMemoryStore {
public:
    explicit PageMemoryStore(QString folder, FolderSync syncFolder = syncFolderToDisk);

    // `page-memory` in the site file's folder.
    static QString folderBeside(const QString& siteFilePath);

    // What was kept for these entry texts. A text whose file is missing, cannot be read, is
    // damaged or names another entry has none.
    QHash<QString, ChangeMemory> load(const QStringList& entryTexts) const;

    // Each returns what to tell the user of a failure; what was kept before then stays.
    std::optional<QString> keep(const QString& entryText, const ChangeMemory& memory);
    std::optional<QString> forget(const QString& entryText);
    // Every file but those of these entry texts goes; with them the folder, when none is left.
    std::optional<QString> keepOnly(const QStringList& entryTexts);

private:
    QString fileOf(const QString& entryText) const;
    std::optional<QString> makeFolder();

    QString m_folder;
    FolderSync m_syncFolder;
};

} // namespace orvedale
