#include "core/monitor/changetester.h"
#include "core/sites/siteentry.h"

#include <benchmark/benchmark.h>

using namespace orvedale;

namespace {

// About 10 MB of page text with spaces and CR LF line breaks, as a large page gives.
QString largePage() {
    QString page;
    const QString line =
        QStringLiteral("Price of item %1 is 12.50 EUR, available in 3 colours\r\n");
    while (page.size() < 5 * 1024 * 1024) {
        page += line.arg(page.size());
    }
    return page; // 5 Mi UTF-16 code units = 10 MB
}

void CopyForComparison(benchmark::State& state) {
    const QString page = largePage();
    for (auto _ : state) {
        QString copy(page.constData(), page.size());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(CopyForComparison)->Unit(benchmark::kMillisecond);

void NormaliseAndTestAnyChange(benchmark::State& state) {
    ChangeTester tester;
    SiteOptions options;
    options.removeSpace = state.range(0) != 0;
    options.removeCarriageReturns = state.range(0) != 0;
    WatchedPage watched(SiteItem{encodeSiteEntry(options), true});
    const QString page = largePage();
    watched.memory = tester.test(tester.normalise(page, options), 0, watched, false).memory;
    for (auto _ : state) {
        // Each pass fetches a fresh text: the same page, held apart from the remembered one.
        state.PauseTiming();
        const QString fetched(page.constData(), page.size());
        state.ResumeTiming();
        const QString text = tester.normalise(fetched, options);
        benchmark::DoNotOptimize(tester.test(text, 0, watched, false));
    }
}
BENCHMARK(NormaliseAndTestAnyChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void NormaliseAndScanForMissingText(benchmark::State& state) {
    ChangeTester tester;
    SiteOptions options;
    options.removeSpace = true;
    options.removeCarriageReturns = true;
    options.notifyAnyChange = false;
    options.notifySpecificText = true;
    options.scanText = QStringLiteral("Sold out");
    const WatchedPage watched(SiteItem{encodeSiteEntry(options), true});
    const QString page = largePage();
    for (auto _ : state) {
        const QString text = tester.normalise(page, options);
        benchmark::DoNotOptimize(tester.test(text, 0, watched, false));
    }
}
BENCHMARK(NormaliseAndScanForMissingText)->Unit(benchmark::kMillisecond);

} // namespace
