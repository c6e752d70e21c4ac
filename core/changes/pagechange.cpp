#include "core/changes/pagechange.h"

#include "core/rules/linefilter.h"

#include <QStringList>

namespace orvedale {
namespace {

constexpr qsizetype kMailChars = 2000;
constexpr int kContextWords = 4;
const QString kEllipsis = QStringLiteral("…");

// Line breaks and runs of blanks as one blank, for texts shown on one line.
QString oneLine(const QString& text) {
    return text.simplified();
}

QString cut(const QString& text, qsizetype maxChars) {
    return text.size() <= maxChars ? text : text.left(maxChars - kEllipsis.size()) + kEllipsis;
}

// The last (or first) `words` words of a text, with the blanks between them.
QString lastWords(QStringView text, int words) {
    qsizetype at = text.size();
    for (int seen = 0; at > 0;) {
        const bool space = text[at - 1].isSpace();
        if (!space && (at == text.size() || text[at].isSpace()) && ++seen > words) {
            break;
        }
        --at;
    }
    return text.sliced(at).toString();
}

QString firstWords(QStringView text, int words) {
    qsizetype at = 0;
    for (int seen = 0; at < text.size();) {
        const bool space = text[at].isSpace();
        if (!space && (at == 0 || text[at - 1].isSpace()) && ++seen > words) {
            break;
        }
        ++at;
    }
    return text.first(at).toString();
}

QString plural(int count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

struct HunkText {
    QStringList removed;
    QStringList added;
    int changes = 0;
};

HunkText textOf(const DiffHunk& hunk) {
    HunkText text;
    PieceKind previous = PieceKind::Same;
    for (const DiffPiece& piece : hunk.pieces) {
        text.changes += piece.kind != PieceKind::Same && previous == PieceKind::Same ? 1 : 0;
        previous = piece.kind;
        const QString words = oneLine(piece.text);
        if (words.isEmpty()) {
            continue;
        }
        if (piece.kind == PieceKind::Removed) {
            text.removed << words;
        } else if (piece.kind == PieceKind::Added) {
            text.added << words;
        }
    }
    return text;
}

} // namespace

PageChange describeHit(const HitTexts& hit, const SiteOptions& options, const DiffBudget& budget) {
    PageChange change;
    change.scanText = options.scanText;
    // What the user chose to ignore is left out of what the alert tells.
    const LineFilter ignored(options.rules.ignoreLines);
    const QString changed = ignored.compared(hit.changed);
    if (hit.original) {
        const QString original = ignored.compared(*hit.original);
        if (original != changed) {
            change.diff = diffTexts(original, changed, budget);
            return change;
        }
    }
    if (!options.notifySpecificText) {
        return change; // nothing differs: an empty difference
    }
    const qsizetype found =
        options.scanText.isEmpty() ? -1 : changed.indexOf(options.scanText, 0, Qt::CaseSensitive);
    if (found < 0) {
        change.kind = PageChange::Kind::TextMissing;
        return change;
    }
    change.kind = PageChange::Kind::TextFound;
    const QStringView page(changed);
    change.before = lastWords(page.first(found), kContextWords);
    change.after = firstWords(page.sliced(found + options.scanText.size()), kContextWords);
    return change;
}

QString changeCounts(const PageChange& change) {
    switch (change.kind) {
    case PageChange::Kind::TextFound:
        return QStringLiteral("The text \"%1\" is on the page").arg(change.scanText);
    case PageChange::Kind::TextMissing:
        return QStringLiteral("The text \"%1\" is not on the page").arg(change.scanText);
    case PageChange::Kind::Difference:
        break;
    }
    const TextDiff& diff = change.diff;
    if (diff.changes == 0) {
        return QStringLiteral("No change in the text");
    }
    return plural(diff.changes, "change", "changes") + QStringLiteral(": ") +
           plural(diff.wordsAdded, "word", "words") + QStringLiteral(" added, ") +
           QString::number(diff.wordsRemoved) + QStringLiteral(" removed");
}

QString changeSummary(const PageChange& change, qsizetype maxChars) {
    switch (change.kind) {
    case PageChange::Kind::TextFound:
        return cut(QStringLiteral("found: ") +
                       oneLine(change.before + change.scanText + change.after),
                   maxChars);
    case PageChange::Kind::TextMissing:
        return cut(QStringLiteral("missing: ") + oneLine(change.scanText), maxChars);
    case PageChange::Kind::Difference:
        break;
    }
    QStringList runs;
    qsizetype size = 0;
    // Every run of changes in page order, until the line is full: the change that matters is
    // often not the first (a week number before a price).
    const auto addRun = [&](const QString& removedText, const QString& addedText) {
        const QString removed = oneLine(removedText);
        const QString added = oneLine(addedText);
        QString run;
        if (!removed.isEmpty() && !added.isEmpty()) {
            run = removed + QStringLiteral(" → ") + added;
        } else if (!added.isEmpty()) {
            run = QStringLiteral("added: ") + added;
        } else if (!removed.isEmpty()) {
            run = QStringLiteral("removed: ") + removed;
        } else {
            return;
        }
        size += run.size() + (runs.isEmpty() ? 0 : 2);
        runs << run;
    };
    for (const DiffHunk& hunk : change.diff.hunks) {
        QString removed;
        QString added;
        for (const DiffPiece& piece : hunk.pieces) {
            if (piece.kind == PieceKind::Same) {
                addRun(removed, added);
                removed.clear();
                added.clear();
            } else {
                (piece.kind == PieceKind::Removed ? removed : added) += piece.text;
            }
        }
        addRun(removed, added);
        if (size > maxChars) {
            break;
        }
    }
    return runs.isEmpty() ? changeCounts(change) : cut(runs.join(QStringLiteral("; ")), maxChars);
}

QString mailChanges(const PageChange& change) {
    if (change.kind != PageChange::Kind::Difference) {
        return changeSummary(change);
    }
    const auto more = [](int changes) {
        return QStringLiteral("… and %1 more %2")
            .arg(changes)
            .arg(changes == 1 ? QStringLiteral("change") : QStringLiteral("changes"));
    };
    QStringList lines;
    qsizetype size = 0;
    int left = change.diff.changes;
    for (const DiffHunk& hunk : change.diff.hunks) {
        const HunkText text = textOf(hunk);
        QStringList hunkLines;
        if (!text.removed.isEmpty()) {
            hunkLines << QStringLiteral("- ") + text.removed.join(QStringLiteral(" … "));
        }
        if (!text.added.isEmpty()) {
            hunkLines << QStringLiteral("+ ") + text.added.join(QStringLiteral(" … "));
        }
        QString block = hunkLines.join(QStringLiteral("\r\n"));
        left -= text.changes;
        // Room is kept for the closing line while changes are left after this hunk.
        const qsizetype room =
            kMailChars - size - (lines.isEmpty() ? 0 : 2) - (left > 0 ? more(left).size() + 2 : 0);
        if (block.size() > room) {
            if (!lines.isEmpty()) {
                lines << more(left + text.changes);
                break;
            }
            // Even the first hunk is too long: its start, then how many follow.
            block = cut(block, room);
        }
        lines << block;
        size += block.size() + (lines.size() > 1 ? 2 : 0);
        if (block.size() == room && left > 0) {
            lines << more(left);
            break;
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

ChangedWords changedWords(const PageChange& change) {
    switch (change.kind) {
    case PageChange::Kind::TextFound:
        return {cut(oneLine(change.scanText), kMailChars), {}};
    case PageChange::Kind::TextMissing:
        return {{}, cut(oneLine(change.scanText), kMailChars)};
    case PageChange::Kind::Difference:
        break;
    }
    QStringList added;
    QStringList removed;
    qsizetype size = 0;
    for (const DiffHunk& hunk : change.diff.hunks) {
        const HunkText text = textOf(hunk);
        added << text.added;
        removed << text.removed;
        size += text.added.join(QString()).size() + text.removed.join(QString()).size();
        if (size > 2 * kMailChars) {
            break; // enough for both cuts
        }
    }
    return {cut(added.join(QStringLiteral(" … ")), kMailChars),
            cut(removed.join(QStringLiteral(" … ")), kMailChars)};
}

ChangedRuns changedRuns(const PageChange& change) {
    switch (change.kind) {
    case PageChange::Kind::TextFound:
        return {{change.scanText}, {}};
    case PageChange::Kind::TextMissing:
        return {{}, {change.scanText}};
    case PageChange::Kind::Difference:
        break;
    }
    ChangedRuns runs;
    for (const DiffHunk& hunk : change.diff.hunks) {
        const HunkText text = textOf(hunk);
        runs.added << text.added;
        runs.removed << text.removed;
    }
    return runs;
}

} // namespace orvedale
