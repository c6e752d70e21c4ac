/*
 * Sorts the pages of a read page file into new and already listed ones, and turns pages into site
 * list items and back. planImport saves nothing itself: its caller takes the fresh pages through
 * siteItemsOf and saves them. Sameness is decided on the encoded entry text alone, so a page that
 * differs only in being watched counts as listed.
 */
#include "core/sites/pageimport.h"

#include "core/sites/watchedpage.h"

#include <QSet>

namespace orvedale {
namespace {

QString counted(qsizetype count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

ImportPlan planImport(const QVector<SiteItem>& listed, const PageFileRead& read) {
    QSet<QString> known;
    for (const SiteItem& item : listed) {
        // Both the text as it stands and its encoded form count, so an entry spelled differently
        // from what encodeSiteEntry writes is still matched; one that does not load is known by
        // its raw text only.
        known.insert(item.text);
        const WatchedPage page(item);
        if (page.loadError().isEmpty()) {
            known.insert(encodeSiteEntry(page.options()));
        }
    }
    ImportPlan plan;
    plan.invalid = read.refused;
    plan.warnings = read.warnings;
    for (const ListedPage& page : read.pages) {
        const QString text = encodeSiteEntry(page.options);
        if (known.contains(text)) {
            plan.alreadyListed.append(page);
        } else {
            // A second copy further down the same file then lands in alreadyListed.
            known.insert(text);
            plan.fresh.append(page);
        }
    }
    return plan;
}

QString importSummary(const ImportPlan& plan) {
    QString summary = QStringLiteral("Imported ") + counted(plan.fresh.size(), "page", "pages") +
                      QStringLiteral("; %1 already listed").arg(plan.alreadyListed.size());
    if (!plan.invalid.isEmpty()) {
        summary += QStringLiteral("; ") + QString::number(plan.invalid.size()) +
                   QStringLiteral(" invalid left out");
    }
    return summary;
}

QVector<SiteItem> siteItemsOf(const QVector<ListedPage>& pages) {
    QVector<SiteItem> items;
    items.reserve(pages.size());
    for (const ListedPage& page : pages) {
        items.append({encodeSiteEntry(page.options), page.watched});
    }
    return items;
}

QVector<ListedPage> listedPagesOf(const QVector<SiteItem>& items) {
    QVector<ListedPage> pages;
    pages.reserve(items.size());
    for (const SiteItem& item : items) {
        pages.append({WatchedPage(item).options(), item.ticked});
    }
    return pages;
}

} // namespace orvedale
