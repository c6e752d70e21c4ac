// Records changes one after another and says after each commit how many are in, until killed.
#include "core/history/changehistory.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: historywriter DATABASE\n", stderr);
        return 2;
    }
    orvedale::ChangeHistory history(QString::fromLocal8Bit(argv[1]));
    const QString page = QStringLiteral("price list ").repeated(20'000);
    for (int n = 1;; ++n) {
        orvedale::ChangeRecord change;
        change.at = QDateTime::fromSecsSinceEpoch(1'800'000'000 + n);
        change.entry.url = QStringLiteral("http://127.0.0.1/%1").arg(n % 7);
        change.remembered = page + QString::number(n - 1);
        change.read = page + QString::number(n);
        change.summary = QStringLiteral("change %1").arg(n);
        if (!history.record(change)) {
            std::fprintf(stderr, "%s\n", qPrintable(history.problem()));
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
