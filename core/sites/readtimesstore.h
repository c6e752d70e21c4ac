#pragma once

#include "core/wholefile.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvedale {

// When each page on an interval of its own last began a read, kept between runs so that a
// daily page is not read at every start. One small file, replaced whole; entries are named by a
// hash of their text, which also reads the page.
class ReadTimesStore {
public:
    explicit ReadTimesStore(QString path, FolderSync syncFolder = syncFolderToDisk);

    // `read-times.json` in the site file's folder.
    static QString fileBeside(const QString& siteFilePath);

    // The times kept for these entry texts; none for a file that is missing or damaged.
    QHash<QString, QDateTime> load(const QStringList& entryTexts) const;
    // Keeps exactly these times; returns what to tell the user of a failure.
    std::optional<QString> save(const QHash<QString, QDateTime>& byEntryText);

private:
    QString m_path;
    FolderSync m_syncFolder;
};

} // namespace orvedale
