// The change history: recording changes of 1 MB pages (time per record, the file's size under
// its bounds), then the window opened over 10,000 records (time to first paint, time to scroll
// to the oldest).
// Usage: orvedale_history_bench [records of 1 MB pages, default 10000]
#include "bench/windowbenchsupport.h"
#include "core/history/changehistory.h"
#include "gui/desktop/systemdesktop.h"
#include "gui/windows/historywindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orvedale;
using bench::FirstPaint;
using bench::SilentMessages;

namespace {

// A page-like text of about `bytes` bytes of UTF-8: words from a vocabulary, lines of twelve.
QString pageText(qsizetype bytes, quint32 seed) {
    QRandomGenerator random(seed);
    QString text;
    text.reserve(bytes + 64);
    int word = 0;
    while (text.size() < bytes) {
        text += QStringLiteral("word%1").arg(random.bounded(0, 5000));
        text += ++word % 12 == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    return text;
}

// A few words of the page changed, as a price or a headline changes.
QString changedPage(QString page, int n) {
    QRandomGenerator random{quint32(n)};
    for (int i = 0; i < 5; ++i) {
        const qsizetype at = random.bounded(qsizetype(0), page.size() - 16);
        page.replace(at, 8, QStringLiteral("new%1").arg(n % 100000, 5, 10, QLatin1Char('0')));
    }
    return page;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(p * values.size()))];
}

void recordPages(const QString& path, int records, qsizetype pageBytes, int entries) {
    ChangeHistory history(path);
    std::vector<QString> pages;
    for (int e = 0; e < entries; ++e) {
        pages.push_back(pageText(pageBytes, quint32(e)));
    }
    std::vector<double> times;
    QElapsedTimer total;
    total.start();
    for (int n = 0; n < records; ++n) {
        const int e = n % entries;
        ChangeRecord change;
        change.at = QDateTime::fromSecsSinceEpoch(1'800'000'000 + n * 60);
        change.entry.url = QStringLiteral("http://127.0.0.1/page%1").arg(e);
        change.remembered = pages[size_t(e)];
        pages[size_t(e)] = changedPage(pages[size_t(e)], n);
        change.read = pages[size_t(e)];
        change.summary = QStringLiteral("change %1").arg(n);
        QElapsedTimer one;
        one.start();
        if (!history.record(change)) {
            std::fprintf(stderr, "%s\n", qPrintable(history.problem()));
            return;
        }
        times.push_back(double(one.nsecsElapsed()) / 1e6);
    }
    std::printf(
        "%d records of %lld KB pages over %d entries: %.1f s; per record median %.1f ms, "
        "p95 %.1f ms, max %.1f ms; file %.1f MB\n",
        records, static_cast<long long>(pageBytes / 1024), entries, double(total.elapsed()) / 1000,
        percentile(times, 0.5), percentile(times, 0.95), percentile(times, 1.0),
        double(QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size()) / 1e6);
}

void openWindow(const QString& path) {
    QTemporaryDir settingsDir;
    SettingsStore settings(settingsDir.filePath(QStringLiteral("s.conf")));
    SystemDesktop desktop;
    SilentMessages messages;
    QElapsedTimer timer;
    timer.start();
    ChangeHistory history(path);
    HistoryWindow window(history, settings, desktop, messages);
    FirstPaint firstPaint;
    window.list()->viewport()->installEventFilter(&firstPaint);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) ||
        !QTest::qWaitFor([&firstPaint] { return firstPaint.painted; })) {
        std::fprintf(stderr, "the window was not painted\n");
        return;
    }
    const double opened = double(timer.nsecsElapsed()) / 1e6;
    QSqlQuery count(history.database());
    count.exec(QStringLiteral("SELECT COUNT(*) FROM events"));
    count.next();
    std::printf("window over %lld records: first paint %.0f ms\n", count.value(0).toLongLong(),
                opened);

    // The list scrolled page by page to the oldest, each page painted: the rows are read from
    // the database as they come into view.
    QScrollBar* bar = window.list()->verticalScrollBar();
    std::vector<double> steps;
    timer.restart();
    for (;;) {
        QElapsedTimer step;
        step.start();
        const int before = bar->value();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        window.list()->viewport()->repaint();
        steps.push_back(double(step.nsecsElapsed()) / 1e6);
        if (bar->value() == before && !window.model().canFetchMore()) {
            break;
        }
    }
    std::printf("  scrolled to the oldest in %zu pages, %.0f ms (median %.2f ms, max %.2f ms a "
                "page)\n",
                steps.size(), double(timer.nsecsElapsed()) / 1e6, percentile(steps, 0.5),
                percentile(steps, 1.0));

    // Down the list with the arrow key from the newest: each step shows that change's
    // difference.
    window.list()->setCurrentIndex(window.model().index(0, 0));
    steps.clear();
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer step;
        step.start();
        QTest::keyClick(window.list(), Qt::Key_Down);
        window.repaint();
        steps.push_back(double(step.nsecsElapsed()) / 1e6);
    }
    std::printf("  50 Down steps, each showing its difference: median %.1f ms, max %.1f ms a "
                "step\n",
                percentile(steps, 0.5), percentile(steps, 1.0));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::max(1, atoi(argv[1])) : 10'000;
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.sqlite"));
    recordPages(big, records, 1024 * 1024, 50);
    openWindow(big);
    // 10,000 records kept whole: small pages over 50 entries, 200 each.
    const QString many = dir.filePath(QStringLiteral("many.sqlite"));
    recordPages(many, 10'000, 4 * 1024, 50);
    openWindow(many);
    return 0;
}
