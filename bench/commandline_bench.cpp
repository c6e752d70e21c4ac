// Figures for the commands that open no window: `Lumivar --version` and `--history 5` beside a
// bare QCoreApplication that prints a line, each the median of 21 fresh processes, alternating.
// Usage: orvedale_commandline_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double runMilliseconds(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bare") == 0) {
        QCoreApplication app(argc, argv);
        std::puts("Lumivar 2.1.0");
        return 0;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        environment.insert(QLatin1String(name), home.path());
    }
    const QString lumivar = QStringLiteral(LUMIVAR_PATH);
    std::vector<double> bare;
    std::vector<double> version;
    std::vector<double> history;
    for (int i = 0; i < 21; ++i) {
        bare.push_back(runMilliseconds(QCoreApplication::applicationFilePath(),
                                       {QStringLiteral("--bare")}, environment));
        version.push_back(runMilliseconds(lumivar, {QStringLiteral("--version")}, environment));
        history.push_back(runMilliseconds(
            lumivar, {QStringLiteral("--history"), QStringLiteral("5")}, environment));
    }
    const double line = median(bare);
    std::printf("a bare QCoreApplication printing a line: %.1f ms\n", line);
    std::printf("Lumivar --version:                       %.1f ms (%.2fx)\n", median(version),
                median(version) / line);
    std::printf("Lumivar --history 5:                     %.1f ms (%.2fx)\n", median(history),
                median(history) / line);
    return 0;
}
