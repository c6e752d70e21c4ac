#pragma once

#include "core/sites/pagefile.h"
#include "core/sites/sitefile.h"

#include <QString>
#include <QVector>

namespace orvedale {

// What importing a file into the site list would do.
struct ImportPlan {
    QVector<ListedPage> fresh;         // to be added at the end, in the file's order
    QVector<ListedPage> alreadyListed; // the same entry is in the list, or earlier in the file
    QVector<RefusedPage> invalid;
    QStringList warnings;
};

// An entry is already listed when its text, as the site file would keep it, is in the list.
ImportPlan planImport(const QVector<SiteItem>& listed, const PageFileRead& read);

// "Imported 3 pages; 1 already listed", with the invalid ones counted when there are any.
QString importSummary(const ImportPlan& plan);

// The pages as the site list keeps them, and back.
QVector<SiteItem> siteItemsOf(const QVector<ListedPage>& pages);
QVector<ListedPage> listedPagesOf(const QVector<SiteItem>& items);

} // namespace orvedale
