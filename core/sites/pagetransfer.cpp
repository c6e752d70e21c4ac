/*
 * Carries pages between the site file and a page file, one call for each direction. exportPages
 * loads the site list, turns it into page file bytes and writes them to a file or the standard
 * output. importPages reads the source first, then the list, plans with planImport and saves at
 * most once, as its last step, so that no earlier return has saved anything. Failures come back as
 * a report with done false.
 */
#include "core/sites/pagetransfer.h"

#include "core/sites/pageimport.h"
#include "core/wholefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace orvedale {
namespace {

// Far above any page list anyone keeps, and small enough to read whole.
constexpr qint64 kMostPageFileBytes = qint64(64) << 20;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString nothingImported(const QString& why) {
    return why + QStringLiteral(" Nothing was imported.");
}

} // namespace

PageFileRead readPageFileAt(const QString& path) {
    const FileRead file = readRegularFile(path, kMostPageFileBytes);
    PageFileRead read;
    switch (file.outcome) {
    case FileRead::Outcome::Read:
        read = readPageFile(file.bytes);
        // readPageFile is given only bytes, so the path is put before its error here. Refused
        // pages are not an error at this point: they stay in read.refused.
        if (!read.error.isEmpty()) {
            read.error = QStringLiteral("%1: %2").arg(shown(path), read.error);
        }
        break;
    case FileRead::Outcome::Missing:
        read.error = QStringLiteral("File not found: %1.").arg(shown(path));
        break;
    case FileRead::Outcome::TooLarge:
        // The shift turns bytes back into the MB shown: 64 << 20 is 67108864, and >> 20 gives 64
        // again.
        read.error = QStringLiteral("%1 holds more than %2 MB, far more than any list of pages.")
                         .arg(shown(path))
                         .arg(kMostPageFileBytes >> 20);
        break;
    case FileRead::Outcome::NotRegular:
    case FileRead::Outcome::Failed:
        read.error = QStringLiteral("%1: %2.").arg(shown(path), file.reason);
        break;
    }
    return read;
}

PageTransfer exportPages(const QString& siteFilePath, const QString& target) {
    QVector<SiteItem> items;
    // With no site file yet, items stays empty and a page file without pages is written.
    if (QFileInfo::exists(siteFilePath)) {
        SiteFile siteFile(siteFilePath);
        const SiteFile::Loaded loaded = siteFile.load(QDateTime::currentDateTime());
        // Another run holding the list does not keep it from being read.
        if (!loaded.message.isEmpty() && !siteFile.inUseElsewhere()) {
            return {false, loaded.message + QStringLiteral(" Nothing was exported."), {}};
        }
        items = loaded.items;
    }
    const QByteArray bytes = writePageFile(listedPagesOf(items));
    const QString count = QStringLiteral("%1 page%2")
                              .arg(items.size())
                              .arg(items.size() == 1 ? QString() : QStringLiteral("s"));
    if (target == QLatin1String("-")) {
        QFile out;
        // flush is part of the test because output may be buffered: a full disk or a closed pipe
        // may show up only then.
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
            !out.flush()) {
            return {false,
                    QStringLiteral("The pages could not be written: %1").arg(out.errorString()),
                    {}};
        }
        return {true, QStringLiteral("Exported %1.").arg(count), {}};
    }
    if (const std::optional<QString> failure = replaceFileWhole(target, bytes)) {
        return {
            false,
            QStringLiteral("The pages could not be written to %1: %2").arg(shown(target), *failure),
            {}};
    }
    return {true, QStringLiteral("Exported %1 to %2.").arg(count, shown(target)), {}};
}

PageTransfer importPages(const QString& siteFilePath, const QString& source) {
    const PageFileRead read = readPageFileAt(source);
    if (!read.error.isEmpty()) {
        return {false, nothingImported(read.error), read.warnings};
    }

    // Asked before load, so that the message test below concerns only a list that was there; for a
    // new list the message is passed over and the import goes on.
    const bool listExists = QFileInfo::exists(siteFilePath);
    SiteFile siteFile(siteFilePath);
    const SiteFile::Loaded loaded = siteFile.load(QDateTime::currentDateTime());
    // Tested ahead of the message, so that a held list gets this advice instead of the loader's
    // own words.
    if (siteFile.inUseElsewhere()) {
        return {false,
                nothingImported(QStringLiteral("The site list %1 is in use by another Orvedale. "
                                               "Import the file with Import... in its window, or "
                                               "close it and import again.")
                                    .arg(shown(siteFilePath))),
                read.warnings};
    }
    if (listExists && !loaded.message.isEmpty()) {
        return {false, nothingImported(loaded.message), read.warnings};
    }

    const ImportPlan plan = planImport(loaded.items, read);
    // One refused page stops the whole import; the reasons go out together, one a line, so that
    // the file can be corrected in one go.
    if (!plan.invalid.isEmpty()) {
        QStringList reasons;
        for (const RefusedPage& refused : plan.invalid) {
            reasons << refused.reason;
        }
        return {false,
                QStringLiteral("%1 holds pages the site list cannot keep:\n%2\nNothing was "
                               "imported.")
                    .arg(shown(source), reasons.join(QLatin1Char('\n'))),
                plan.warnings};
    }
    // When all pages are listed already, nothing is written and the import still succeeds, for
    // example with "Imported 0 pages; 3 already listed."
    if (!plan.fresh.isEmpty()) {
        // save gets the full list, old items first, from the same siteFile that loaded it.
        if (const std::optional<QString> failure =
                siteFile.save(loaded.items + siteItemsOf(plan.fresh))) {
            return {false, nothingImported(*failure), plan.warnings};
        }
    }
    return {true, importSummary(plan) + QLatin1Char('.'), plan.warnings};
}

} // namespace orvedale
