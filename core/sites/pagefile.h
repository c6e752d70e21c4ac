#pragma once

#include "core/sites/siteentry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace orvedale {

// A page as the page file carries it: its options and whether it is watched (ticked).
struct ListedPage {
    SiteOptions options;
    bool watched = true;
};

// A page of a file that cannot go into the site list.
struct RefusedPage {
    int index = 0;  // in "pages" from 0, or the line from 1 in a list of addresses
    QString reason; // begins with where it stands: "pages[2]: " or "line 5: "
};

struct PageFileRead {
    QString error; // the file as a whole cannot be read (a syntax error names line and column)
    QVector<ListedPage> pages;
    QVector<RefusedPage> refused;
    QStringList warnings; // keys left out
};

// How a page is read and tested, in the words of the page file: "browser" or "simple"; "any",
// "found" or "not-found".
QString pageReadName(const SiteOptions& options);
QString pageTestName(const SiteOptions& options);

// "orvedale-pages" version 1: indented JSON in UTF-8, the keys of a page in the order the
// README documents.
QByteArray writePageFile(const QVector<ListedPage>& pages);

// A page file, or a plain text file with one address a line (blank and "#" lines left out).
PageFileRead readPageFile(QByteArrayView bytes);

} // namespace orvedale
