#include "core/changes/textdiff.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orvedale {
namespace {

enum class TokenKind { Word, Space, LineBreak };

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

TokenKind kindOf(QStringView token) {
    if (isLineBreak(token.front())) {
        return TokenKind::LineBreak;
    }
    return token.front().isSpace() ? TokenKind::Space : TokenKind::Word;
}

// A text cut into units: unit i is text[starts[i], starts[i + 1]).
class Units {
public:
    Units(QStringView text, DiffGrain grain) : m_text(text) {
        const qsizetype size = text.size();
        // A word and a blank take about six characters on a page.
        m_starts.reserve(size_t(grain == DiffGrain::Lines ? size / 40 : size / 3) + 2);
        for (qsizetype at = 0; at < size;) {
            m_starts.push_back(quint32(at));
            at = grain == DiffGrain::Lines ? lineEnd(at) : tokenEnd(at);
        }
        m_starts.push_back(quint32(size));
        m_hashes.reserve(m_starts.size() - 1);
        for (int i = 0; i < count(); ++i) {
            m_hashes.push_back(quint32(qHash(at(i))));
        }
    }

    int count() const { return int(m_starts.size()) - 1; }
    QStringView at(int i) const {
        return m_text.sliced(m_starts[i], m_starts[i + 1] - m_starts[i]);
    }
    QStringView span(int from, int to) const {
        return m_text.sliced(m_starts[from], m_starts[to] - m_starts[from]);
    }
    quint32 hash(int i) const { return m_hashes[size_t(i)]; }

private:
    qsizetype tokenEnd(qsizetype at) const {
        const QChar first = m_text[at];
        if (first == u'\r') {
            return at + 1 < m_text.size() && m_text[at + 1] == u'\n' ? at + 2 : at + 1;
        }
        if (first == u'\n') {
            return at + 1;
        }
        const bool space = first.isSpace();
        qsizetype end = at + 1;
        while (end < m_text.size() && !isLineBreak(m_text[end]) && m_text[end].isSpace() == space) {
            ++end;
        }
        return end;
    }
    qsizetype lineEnd(qsizetype at) const {
        const qsizetype lf = m_text.indexOf(u'\n', at);
        return lf < 0 ? m_text.size() : lf + 1;
    }

    QStringView m_text;
    std::vector<quint32> m_starts;
    std::vector<quint32> m_hashes;
};

struct OverBudget {};

struct Point {
    int x;
    int y;
};

// Myers' O(ND) difference in linear space: the middle snake splits each box in two.
class Myers {
public:
    Myers(const Units& a, const Units& b, qint64 budget) : m_a(a), m_b(b), m_budget(budget) {}

    // The corners of the path from (left, top) to (right, bottom); throws OverBudget.
    std::vector<Point> path(int left, int top, int right, int bottom) {
        std::vector<Point> points;
        findPath({left, top, right, bottom}, points);
        if (points.empty()) {
            points = {{left, top}, {right, bottom}};
        }
        return points;
    }

    bool equal(int x, int y) const { return m_a.hash(x) == m_b.hash(y) && m_a.at(x) == m_b.at(y); }

private:
    struct Box {
        int left, top, right, bottom;
        int width() const { return right - left; }
        int height() const { return bottom - top; }
        int delta() const { return width() - height(); }
    };

    void spend(qint64 steps) {
        m_used += steps;
        if (m_used > m_budget) {
            throw OverBudget{};
        }
    }

    // Appends the corners of the box's path; nothing for an empty box.
    void findPath(const Box& box, std::vector<Point>& points) {
        if (box.width() + box.height() == 0) {
            return;
        }
        const auto [start, finish] = midpoint(box);
        const size_t before = points.size();
        findPath({box.left, box.top, start.x, start.y}, points);
        if (points.size() == before) {
            points.push_back(start);
        }
        const size_t middle = points.size();
        findPath({finish.x, finish.y, box.right, box.bottom}, points);
        if (points.size() == middle) {
            points.push_back(finish);
        }
    }

    std::pair<Point, Point> midpoint(const Box& box) {
        // d costs at least 2d + 2 steps, so the budget runs out long before a large d.
        const int reachable = int(std::sqrt(double(m_budget))) + 2;
        const int max = std::min((box.width() + box.height() + 1) / 2, reachable);
        m_offset = max + 1;
        m_forward.assign(size_t(2 * max + 3), 0);
        m_backward.assign(size_t(2 * max + 3), 0);
        vf(1) = box.left;
        vb(1) = box.bottom;
        for (int d = 0; d <= max; ++d) {
            spend(2 * d + 2);
            std::pair<Point, Point> snake;
            if (forward(box, d, snake) || backward(box, d, snake)) {
                return snake;
            }
        }
        throw OverBudget{}; // the paths always meet by d = (width + height + 1) / 2
    }

    bool forward(const Box& box, int d, std::pair<Point, Point>& snake) {
        for (int k = d; k >= -d; k -= 2) {
            const int c = k - box.delta();
            int x;
            int px;
            if (k == -d || (k != d && vf(k - 1) < vf(k + 1))) {
                px = x = vf(k + 1);
            } else {
                px = vf(k - 1);
                x = px + 1;
            }
            int y = box.top + (x - box.left) - k;
            const int py = (d == 0 || x != px) ? y : y - 1;
            const int from = x;
            while (x < box.right && y < box.bottom && equal(x, y)) {
                ++x;
                ++y;
            }
            spend(x - from);
            vf(k) = x;
            if ((box.delta() & 1) != 0 && c >= -(d - 1) && c <= d - 1 && y >= vb(c)) {
                snake = {{px, py}, {x, y}};
                return true;
            }
        }
        return false;
    }

    bool backward(const Box& box, int d, std::pair<Point, Point>& snake) {
        for (int c = d; c >= -d; c -= 2) {
            const int k = c + box.delta();
            int y;
            int py;
            if (c == -d || (c != d && vb(c - 1) > vb(c + 1))) {
                py = y = vb(c + 1);
            } else {
                py = vb(c - 1);
                y = py - 1;
            }
            int x = box.left + (y - box.top) + k;
            const int px = (d == 0 || y != py) ? x : x + 1;
            const int from = x;
            while (x > box.left && y > box.top && equal(x - 1, y - 1)) {
                --x;
                --y;
            }
            spend(from - x);
            vb(c) = y;
            if ((box.delta() & 1) == 0 && k >= -d && k <= d && x <= vf(k)) {
                snake = {{x, y}, {px, py}};
                return true;
            }
        }
        return false;
    }

    int& vf(int k) { return m_forward[size_t(k + m_offset)]; }
    int& vb(int c) { return m_backward[size_t(c + m_offset)]; }

    const Units& m_a;
    const Units& m_b;
    qint64 m_budget;
    qint64 m_used = 0;
    int m_offset = 0;
    std::vector<int> m_forward;
    std::vector<int> m_backward;
};

// One step of the edit script over unit ranges.
struct Run {
    PieceKind kind;
    int from; // in `before` for Same and Removed, in `after` for Added
    int to;
};

void append(std::vector<Run>& runs, PieceKind kind, int from, int to) {
    if (from == to) {
        return;
    }
    if (!runs.empty() && runs.back().kind == kind && runs.back().to == from) {
        runs.back().to = to;
    } else {
        runs.push_back({kind, from, to});
    }
}

// Walks the corners of the path: diagonal, one step, diagonal.
std::vector<Run> editScript(const Myers& myers, const std::vector<Point>& points) {
    std::vector<Run> runs;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        int x = points[i].x;
        int y = points[i].y;
        const Point end = points[i + 1];
        const auto diagonal = [&] {
            const int from = x;
            while (x < end.x && y < end.y && myers.equal(x, y)) {
                ++x;
                ++y;
            }
            append(runs, PieceKind::Same, from, x);
        };
        diagonal();
        if (end.x - x < end.y - y) {
            append(runs, PieceKind::Added, y, y + 1);
            ++y;
        } else if (end.x - x > end.y - y) {
            append(runs, PieceKind::Removed, x, x + 1);
            ++x;
        }
        diagonal();
    }
    return runs;
}

// Units found exactly once in each text, in the longest order both share: they cut the search
// into small boxes. Most lines of a page are unique, so a page changed in many places still
// compares line by line within the budget.
std::vector<Point> uniqueAnchors(const Units& a, const Units& b, int top, int endA, int endB) {
    struct Seen {
        int inA = 0;
        int atA = 0;
        int inB = 0;
        int atB = 0;
    };
    std::unordered_map<quint32, Seen> seen;
    seen.reserve(size_t(endA - top + endB - top));
    for (int i = top; i < endA; ++i) {
        Seen& unit = seen[a.hash(i)];
        ++unit.inA;
        unit.atA = i;
    }
    for (int j = top; j < endB; ++j) {
        Seen& unit = seen[b.hash(j)];
        ++unit.inB;
        unit.atB = j;
    }
    std::vector<Point> pairs;
    for (const auto& [hash, unit] : seen) {
        if (unit.inA == 1 && unit.inB == 1 && a.at(unit.atA) == b.at(unit.atB)) {
            pairs.push_back({unit.atA, unit.atB});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](Point l, Point r) { return l.x < r.x; });
    // The longest chain rising in `y` too (patience sorting, with links back).
    std::vector<int> tails;
    std::vector<int> previous(pairs.size(), -1);
    for (int i = 0; i < int(pairs.size()); ++i) {
        const auto place =
            std::lower_bound(tails.begin(), tails.end(), pairs[size_t(i)].y,
                             [&](int tail, int y) { return pairs[size_t(tail)].y < y; });
        if (place != tails.begin()) {
            previous[size_t(i)] = *(place - 1);
        }
        if (place == tails.end()) {
            tails.push_back(i);
        } else {
            *place = i;
        }
    }
    std::vector<Point> chain;
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[size_t(i)]) {
        chain.push_back(pairs[size_t(i)]);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

int countWords(QStringView text) {
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool wordChar = !c.isSpace();
        words += wordChar && !inWord ? 1 : 0;
        inWord = wordChar;
    }
    return words;
}

// The words of a line before a change, past the context, that still show it whole.
constexpr int kWholeLineWords = 12;

// Groups the script into hunks with `context` units of unchanged text around each change
// (words at word grain, lines otherwise).
TextDiff hunksOf(const std::vector<Run>& runs, const Units& a, const Units& b, DiffGrain grain,
                 int context) {
    TextDiff diff;
    diff.grain = grain;
    const auto isContextUnit = [&](int i) {
        return grain != DiffGrain::Words || kindOf(a.at(i)) == TokenKind::Word;
    };
    // How far back from `to` (exclusive) the context reaches, and how far forward from `from`.
    const auto contextStart = [&](int from, int to) {
        int units = 0;
        int at = to;
        while (at > from && units < context) {
            --at;
            units += isContextUnit(at) ? 1 : 0;
        }
        return at;
    };
    const auto contextEnd = [&](int from, int to) {
        int units = 0;
        int at = from;
        while (at < to && units < context) {
            units += isContextUnit(at) ? 1 : 0;
            ++at;
        }
        return at;
    };
    // A line cut a few words short of its start reads wrong ("Shop, offer of week" for "Camera
    // Shop, ..."): the context reaches back to the line's start when only a few words lie before.
    const auto lineStart = [&](int at, int from) {
        if (grain != DiffGrain::Words) {
            return at;
        }
        int words = 0;
        for (int i = at; i > from; --i) {
            const TokenKind kind = kindOf(a.at(i - 1));
            if (kind == TokenKind::LineBreak) {
                return i;
            }
            if (kind == TokenKind::Word && ++words > kWholeLineWords) {
                return at;
            }
        }
        return from == 0 ? 0 : at;
    };

    DiffHunk* hunk = nullptr;
    const auto add = [&](PieceKind kind, QStringView text) {
        if (!text.isEmpty()) {
            hunk->pieces.append({kind, text.toString()});
        }
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (run.kind == PieceKind::Same) {
            if (hunk == nullptr) {
                continue;
            }
            const bool last = i + 1 == runs.size();
            const int units = grain == DiffGrain::Words ? countWords(a.span(run.from, run.to))
                                                        : run.to - run.from;
            if (!last && units <= 2 * context) {
                add(PieceKind::Same, a.span(run.from, run.to)); // too short to split the hunk
                continue;
            }
            add(PieceKind::Same, a.span(run.from, contextEnd(run.from, run.to)));
            hunk = nullptr;
            continue;
        }
        if (hunk == nullptr) {
            diff.hunks.append(DiffHunk{});
            hunk = &diff.hunks.last();
            if (i > 0) {
                const Run& previous = runs[i - 1];
                const int start =
                    lineStart(contextStart(previous.from, previous.to), previous.from);
                add(PieceKind::Same, a.span(start, previous.to));
            }
        }
        if (i == 0 || runs[i - 1].kind == PieceKind::Same) {
            ++diff.changes;
        }
        if (run.kind == PieceKind::Removed) {
            const QStringView text = a.span(run.from, run.to);
            diff.wordsRemoved += countWords(text);
            add(PieceKind::Removed, text);
        } else {
            const QStringView text = b.span(run.from, run.to);
            diff.wordsAdded += countWords(text);
            add(PieceKind::Added, text);
        }
    }
    return diff;
}

std::optional<TextDiff> diffAt(QStringView before, QStringView after, DiffGrain grain,
                               qint64 budget, int context) {
    const Units a(before, grain);
    const Units b(after, grain);
    int top = 0;
    while (top < a.count() && top < b.count() && a.hash(top) == b.hash(top) &&
           a.at(top) == b.at(top)) {
        ++top;
    }
    int endA = a.count();
    int endB = b.count();
    while (endA > top && endB > top && a.hash(endA - 1) == b.hash(endB - 1) &&
           a.at(endA - 1) == b.at(endB - 1)) {
        --endA;
        --endB;
    }
    std::vector<Run> runs;
    append(runs, PieceKind::Same, 0, top);
    Myers myers(a, b, budget);
    // Words repeat too often to anchor on, and a shortest script is wanted there.
    std::vector<Point> anchors;
    if (grain == DiffGrain::Lines) {
        anchors = uniqueAnchors(a, b, top, endA, endB);
    }
    anchors.push_back({endA, endB});
    try {
        // The shared start and end are left out of the search; the budget bounds the rest.
        Point from{top, top};
        for (const Point& anchor : anchors) {
            for (const Run& run :
                 editScript(myers, myers.path(from.x, from.y, anchor.x, anchor.y))) {
                append(runs, run.kind, run.from, run.to);
            }
            append(runs, PieceKind::Same, anchor.x, std::min(anchor.x + 1, endA));
            from = {anchor.x + 1, anchor.y + 1};
        }
    } catch (const OverBudget&) {
        return std::nullopt;
    }
    append(runs, PieceKind::Same, endA, a.count());
    return hunksOf(runs, a, b, grain, context);
}

// The coarsest form: what lies between the shared start and the shared end.
TextDiff blockDiff(QStringView before, QStringView after) {
    qsizetype start = 0;
    const qsizetype shortest = std::min(before.size(), after.size());
    while (start < shortest && before[start] == after[start]) {
        ++start;
    }
    qsizetype end = 0;
    while (end < shortest - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end]) {
        ++end;
    }
    TextDiff diff;
    diff.grain = DiffGrain::Block;
    if (start == before.size() && start == after.size()) {
        return diff;
    }
    const QStringView removed = before.sliced(start, before.size() - start - end);
    const QStringView added = after.sliced(start, after.size() - start - end);
    DiffHunk hunk;
    if (!removed.isEmpty()) {
        hunk.pieces.append({PieceKind::Removed, removed.toString()});
    }
    if (!added.isEmpty()) {
        hunk.pieces.append({PieceKind::Added, added.toString()});
    }
    diff.hunks.append(hunk);
    diff.changes = 1;
    diff.wordsRemoved = countWords(removed);
    diff.wordsAdded = countWords(added);
    return diff;
}

} // namespace

TextDiff diffTexts(QStringView before, QStringView after, const DiffBudget& budget) {
    if (auto words =
            diffAt(before, after, DiffGrain::Words, budget.wordSteps, budget.contextWords)) {
        return *std::move(words);
    }
    if (auto lines = diffAt(before, after, DiffGrain::Lines, budget.lineSteps, 1)) {
        return *std::move(lines);
    }
    return blockDiff(before, after);
}

} // namespace orvedale
