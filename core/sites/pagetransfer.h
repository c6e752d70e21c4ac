#pragma once

#include "core/sites/pagefile.h"

#include <QString>
#include <QStringList>

namespace orvedale {

// The file at `path` as readPageFile reads it; its error, when there is one, begins with the
// path.
PageFileRead readPageFileAt(const QString& path);

struct PageTransfer {
    bool done = false;
    QString report;       // the summary, or why nothing was done
    QStringList warnings; // keys of the file that were left out
};

// Every page of the site file `siteFilePath` to `target` as a page file; "-" is the standard
// output. A site file that could not be read whole is not exported.
PageTransfer exportPages(const QString& siteFilePath, const QString& target);

// The new pages of `source` go to the end of the site file, saved once; with any page that
// cannot be listed, a file that cannot be read, or a list another run holds, nothing changes.
PageTransfer importPages(const QString& siteFilePath, const QString& source);

} // namespace orvedale
