#include "core/changes/textdiff.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace orvedale;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The hunks as one line: [-removed-] {+added+}, hunks apart by " | ".
QString shown(const TextDiff& diff) {
    QStringList hunks;
    for (const DiffHunk& hunk : diff.hunks) {
        QString line;
        for (const DiffPiece& piece : hunk.pieces) {
            switch (piece.kind) {
            case PieceKind::Same:
                line += piece.text;
                break;
            case PieceKind::Removed:
                line += QStringLiteral("[-") + piece.text + QStringLiteral("-]");
                break;
            case PieceKind::Added:
                line += QStringLiteral("{+") + piece.text + QStringLiteral("+}");
                break;
            }
        }
        hunks << line;
    }
    return hunks.join(QStringLiteral(" | "));
}

} // namespace

TEST(TextDiff, SmallCases) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        const char* expected;
        int changes;
        int added;
        int removed;
    };
    const Case cases[] = {
        {"one word replaced", "Price: £10 per item", "Price: £12 per item",
         "Price: [-£10-]{+£12+} per item", 1, 1, 1},
        {"words inserted", "in stock now", "in stock from Monday now",
         "in stock {+from Monday +}now", 1, 2, 0},
        {"words deleted", "one two three four five", "one five", "one [-two three four -]five", 1,
         0, 3},
        {"a line moved", "alpha\nbeta\ngamma\n", "beta\ngamma\nalpha\n",
         "[-alpha\n-]beta\ngamma{+\nalpha+}\n", 2, 1, 1},
        {"blanks alone", "a  b", "a b", "a[-  -]{+ +}b", 1, 0, 0},
        {"an empty old text", "", "new text", "{+new text+}", 1, 2, 0},
        {"nothing changed", "same text", "same text", "", 0, 0, 0},
        {"far apart changes make two hunks", "a b c d e f g h i j k l m n",
         "X b c d e f g h i j k l m Y", "[-a-]{+X+} b c d e | j k l m [-n-]{+Y+}", 2, 2, 2},
        {"a short line is shown from its start", "Camera Shop, offer of week 1\nok",
         "Camera Shop, offer of week 2\nok", "Camera Shop, offer of week [-1-]{+2+}\nok", 1, 1, 1},
        {"so is a line after others", "Top\nCamera Shop, offer of week 1",
         "Top\nCamera Shop, offer of week 2", "Camera Shop, offer of week [-1-]{+2+}", 1, 1, 1},
        {"a long line is not",
         "one two three four five six seven eight nine ten eleven twelve "
         "thirteen fourteen fifteen sixteen seventeen 1",
         "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
         "fifteen sixteen seventeen 2",
         "fourteen fifteen sixteen seventeen [-1-]{+2+}", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextDiff diff = diffTexts(s(c.before), s(c.after));
        EXPECT_EQ(diff.grain, DiffGrain::Words);
        EXPECT_EQ(shown(diff), s(c.expected));
        EXPECT_EQ(diff.changes, c.changes);
        EXPECT_EQ(diff.wordsAdded, c.added);
        EXPECT_EQ(diff.wordsRemoved, c.removed);
    }
}

TEST(TextDiff, TextsThatDifferEverywhereFallBackToLinesThenToOneBlock) {
    QString before;
    QString after;
    for (int i = 0; i < 3000; ++i) {
        before += QStringLiteral("w%1 ").arg(i);
        after += QStringLiteral("v%1 ").arg(i);
        if (i % 10 == 9) {
            before += QLatin1Char('\n');
            after += QLatin1Char('\n');
        }
    }
    DiffBudget budget;
    budget.wordSteps = 100'000;
    const TextDiff lines = diffTexts(before, after, budget);
    EXPECT_EQ(lines.grain, DiffGrain::Lines);
    EXPECT_EQ(lines.wordsRemoved, 3000);
    EXPECT_EQ(lines.wordsAdded, 3000);

    budget.lineSteps = 1'000;
    const TextDiff block = diffTexts(before, after, budget);
    EXPECT_EQ(block.grain, DiffGrain::Block);
    EXPECT_EQ(block.changes, 1);
    EXPECT_EQ(block.wordsRemoved, 3000);
    EXPECT_EQ(block.wordsAdded, 3000);
}

TEST(TextDiff, LinesChangedAllOverStillCompareLineByLineOnAFewSteps) {
    QString before;
    QString after;
    for (int i = 0; i < 2000; ++i) {
        const QString line = QStringLiteral("line %1 of the page\r\n").arg(i);
        before += line;
        after += i % 10 == 5 ? QStringLiteral("line %1 of the changed page\r\n").arg(i) : line;
    }
    DiffBudget budget;
    budget.wordSteps = 1'000;
    budget.lineSteps = 50'000; // far too few for one search over all 2,000 lines
    const TextDiff diff = diffTexts(before, after, budget);
    EXPECT_EQ(diff.grain, DiffGrain::Lines);
    EXPECT_EQ(diff.changes, 200);
    EXPECT_EQ(diff.wordsAdded, 200 * 6);
    EXPECT_EQ(diff.wordsRemoved, 200 * 5);
}

// Against the longest common subsequence by dynamic programming: the script must rebuild
// both texts and be as short as any.
TEST(TextDiff, RandomTextsGetAShortestScriptThatRebuildsBoth) {
    QRandomGenerator random(20261217);
    DiffBudget wholeText;
    wholeText.contextWords = 1'000'000; // one hunk holding everything
    for (int round = 0; round < 300; ++round) {
        const auto randomTokens = [&] {
            QStringList words;
            const int count = random.bounded(0, 14);
            for (int i = 0; i < count; ++i) {
                words << QString(QChar(u'a' + random.bounded(0, 3)));
            }
            return words;
        };
        const QStringList a = randomTokens();
        const QStringList b = randomTokens();
        const QString before = a.join(QLatin1Char(' '));
        const QString after = b.join(QLatin1Char(' '));
        SCOPED_TRACE(QString(before + QStringLiteral(" -> ") + after).toStdString());

        const TextDiff diff = diffTexts(before, after, wholeText);
        QString rebuiltBefore;
        QString rebuiltAfter;
        int editedTokens = 0;
        for (const DiffHunk& hunk : diff.hunks) {
            for (const DiffPiece& piece : hunk.pieces) {
                if (piece.kind != PieceKind::Added) {
                    rebuiltBefore += piece.text;
                }
                if (piece.kind != PieceKind::Removed) {
                    rebuiltAfter += piece.text;
                }
                if (piece.kind != PieceKind::Same) {
                    // Words and blanks alternate, so each change of class starts a token.
                    for (qsizetype i = 0; i < piece.text.size(); ++i) {
                        editedTokens +=
                            i == 0 || (piece.text[i] == u' ') != (piece.text[i - 1] == u' ') ? 1
                                                                                             : 0;
                    }
                }
            }
        }
        if (before != after) {
            EXPECT_EQ(rebuiltBefore, before);
            EXPECT_EQ(rebuiltAfter, after);
        }

        const auto tokens = [](const QString& text) {
            QStringList result;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (i == 0 || (text[i] == u' ') != (text[i - 1] == u' ')) {
                    result << QString();
                }
                result.last() += text[i];
            }
            return result;
        };
        const QStringList ta = tokens(before);
        const QStringList tb = tokens(after);
        std::vector<std::vector<int>> lcs(size_t(ta.size() + 1),
                                          std::vector<int>(size_t(tb.size() + 1), 0));
        for (qsizetype i = ta.size() - 1; i >= 0; --i) {
            for (qsizetype j = tb.size() - 1; j >= 0; --j) {
                lcs[size_t(i)][size_t(j)] =
                    ta[i] == tb[j]
                        ? lcs[size_t(i + 1)][size_t(j + 1)] + 1
                        : std::max(lcs[size_t(i + 1)][size_t(j)], lcs[size_t(i)][size_t(j + 1)]);
            }
        }
        EXPECT_EQ(editedTokens, ta.size() + tb.size() - 2 * lcs[0][0]);
    }
}
