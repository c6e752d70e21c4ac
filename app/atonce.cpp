#include "app/atonce.h"

#include "core/history/changehistory.h"
#include "core/history/historycsv.h"
#include "core/sites/pagetransfer.h"
#include "core/sites/sitefile.h"
#include "core/start/autostart.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace orvedale {
namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// A look only: a history that does not exist yet is not made.
int printHistory(int count) {
    const QString path = ChangeHistory::defaultFilePath();
    if (!QFileInfo::exists(path)) {
        print(stdout, QStringLiteral("No changes are recorded yet.\n"));
        return 0;
    }
    ChangeHistory history(path);
    const std::optional<QVector<HistoryRow>> rows = history.rows(QString(), count);
    if (!rows) {
        // The history has said why on the standard error.
        return 1;
    }
    if (rows->isEmpty()) {
        print(stdout, QStringLiteral("No changes are recorded yet.\n"));
        return 0;
    }
    QString text;
    for (const HistoryRow& row : *rows) {
        text += historyLine(row) + QLatin1Char('\n');
    }
    print(stdout, text);
    return 0;
}

int transferPages(LumivarCommandLine::Action action, const QString& pageFile) {
    const QString siteFile = SiteFile::locate(QCoreApplication::applicationDirPath());
    const PageTransfer transfer = action == LumivarCommandLine::Action::ExportPages
                                      ? exportPages(siteFile, pageFile)
                                      : importPages(siteFile, pageFile);
    for (const QString& warning : transfer.warnings) {
        print(stderr, warning + QLatin1Char('\n'));
    }
    // Pages written to the standard output are not to be mixed with the summary.
    const bool toOutput = transfer.done && pageFile != QLatin1String("-");
    print(toOutput ? stdout : stderr, transfer.report + QLatin1Char('\n'));
    return transfer.done ? 0 : 1;
}

} // namespace

int runAtOnce(const LumivarCommandLine& commandLine) {
    using Action = LumivarCommandLine::Action;
    switch (commandLine.action()) {
    case Action::ShowHelp:
        print(stdout, commandLine.helpText());
        return 0;
    case Action::ShowVersion:
        print(stdout, lumivarVersionText() + QLatin1Char('\n'));
        return 0;
    case Action::SetAutostart: {
        const QString program =
            autostartProgram(QCoreApplication::applicationFilePath(),
                             QStandardPaths::findExecutable(QStringLiteral("lumivar")));
        const AutostartChange change =
            switchAutostart(commandLine.autostartOn(), autostartEntryPath(), program);
        print(change.done ? stdout : stderr, change.report + QLatin1Char('\n'));
        return change.done ? 0 : 1;
    }
    case Action::PrintHistory:
        return printHistory(commandLine.historyCount());
    case Action::ExportPages:
    case Action::ImportPages:
        return transferPages(commandLine.action(), commandLine.pageFile());
    case Action::Refuse: {
        const QString name = QFileInfo(QCoreApplication::arguments().constFirst()).fileName();
        print(stderr, QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n")
                          .arg(name, commandLine.error()));
        return 2;
    }
    case Action::OpenWindow:
        break;
    }
    return 0;
}

} // namespace orvedale
