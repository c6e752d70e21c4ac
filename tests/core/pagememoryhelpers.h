#pragma once

#include "core/sites/watchedpage.h"

#include "tests/support/testhelpers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace orvedale::testing {

inline QString entryFor(const QString& url, bool simpleScan = false) {
    SiteOptions options;
    options.url = url;
    options.simpleScan = simpleScan;
    return encodeSiteEntry(options);
}

inline ChangeMemory baselineOf(const char* text) {
    return {s(text), std::nullopt, {}};
}

inline void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

} // namespace orvedale::testing
