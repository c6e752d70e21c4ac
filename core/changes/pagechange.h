#pragma once

#include "core/changes/hittexts.h"
#include "core/changes/textdiff.h"
#include "core/sites/siteentry.h"

#include <QString>
#include <QStringList>

namespace orvedale {

// What a hit found, as the alert tells it: the difference between the two texts judged, or,
// for a scan-text hit with nothing to compare against, where the scan text stands.
struct PageChange {
    enum class Kind { Difference, TextFound, TextMissing };
    Kind kind = Kind::Difference;
    TextDiff diff;
    QString scanText;
    QString before; // TextFound: a few words on each side of the scan text
    QString after;
};

PageChange describeHit(const HitTexts& hit, const SiteOptions& options,
                       const DiffBudget& budget = {});

// "3 changes: 12 words added, 9 removed", or what was found or missing.
QString changeCounts(const PageChange& change);

// Every change in a few words, in page order, for the notification and the history:
// "1 → 2; £149.00 → £119.00", "added: …", "removed: …". At most 200 characters, or as many as
// a channel that carries more takes.
QString changeSummary(const PageChange& change, qsizetype maxChars = 200);

// Plain text for the e-mail: per hunk a line "- removed words" and a line "+ added words",
// at most 2,000 characters, then "… and N more changes".
QString mailChanges(const PageChange& change);

// Every added and every removed run, each list joined by " … ", at most 2,000 characters each:
// for the history's export. A text found counts as added, a text missing as removed.
struct ChangedWords {
    QString added;
    QString removed;
};
ChangedWords changedWords(const PageChange& change);

// Every added and every removed run, whole, in page order: for the channels, which hand on all
// of a change. A text found counts as added, a text missing as removed.
struct ChangedRuns {
    QStringList added;
    QStringList removed;
};
ChangedRuns changedRuns(const PageChange& change);

} // namespace orvedale
