#include "core/history/historycsv.h"
#include "tests/support/testhelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

const QDateTime kAt(QDate(2031, 1, 2), QTime(3, 4, 5));

HistoryRow changeRow(const QString& url, const QString& summary, const QString& added = {},
                     const QString& removed = {}) {
    HistoryRow row;
    row.kind = StoredRecord::Kind::Change;
    row.at = kAt;
    row.url = url;
    row.summary = summary;
    row.added = added;
    row.removed = removed;
    return row;
}

HistoryRow failureRow(const QString& reason, std::optional<QDateTime> until) {
    HistoryRow row = changeRow(s("http://127.0.0.1/down"), reason);
    row.kind = StoredRecord::Kind::Failure;
    row.until = until;
    return row;
}

HistoryRow optionsRow() {
    HistoryRow row = changeRow(s("http://127.0.0.1/b"), s("Options changed"));
    row.kind = StoredRecord::Kind::OptionsChanged;
    return row;
}

} // namespace

TEST(HistoryCsv, IsUtf8WithAMarkAHeaderAndOneCrlfLinePerRow) {
    const QByteArray csv = historyCsv({
        changeRow(s("http://127.0.0.1/a"), s("£10 → £12 ☃"), s("£12"), s("£10")),
        failureRow(s("refused"), QDateTime(QDate(2031, 1, 2), QTime(4, 0, 0))),
        failureRow(s("refused"), std::nullopt),
        optionsRow(),
    });
    EXPECT_EQ(csv, QByteArray("\xEF\xBB\xBF"
                              "Time,Address,Summary,Added,Removed\r\n"
                              "2031-01-02 03:04:05,http://127.0.0.1/a,"
                              "\xC2\xA3"
                              "10 \xE2\x86\x92 \xC2\xA3"
                              "12 \xE2\x98\x83,\xC2\xA3"
                              "12,\xC2\xA3"
                              "10\r\n"
                              "2031-01-02 03:04:05,http://127.0.0.1/down,"
                              "refused (until 2031-01-02 04:00:00),,\r\n"
                              "2031-01-02 03:04:05,http://127.0.0.1/down,refused,,\r\n"
                              "2031-01-02 03:04:05,http://127.0.0.1/b,Options changed,,\r\n"));
    EXPECT_EQ(historyCsv({}), QByteArray("\xEF\xBB\xBF"
                                         "Time,Address,Summary,Added,Removed\r\n"));
}

TEST(HistoryCsv, QuotesWhatWouldSplitACellAndDisarmsFormulas) {
    const struct {
        const char* cell;
        const char* field; // as written, in every text column
    } cases[] = {
        {"plain words", "plain words"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"one\ntwo", "\"one\ntwo\""},
        {"one\r\ntwo", "\"one\r\ntwo\""},
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1", "'+1"},
        {"-1,5", "\"'-1,5\""},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tcmd", "'\tcmd"},
        {"\rcmd", "\"'\rcmd\""},
        {"a=b-c", "a=b-c"},
        {" =1", " =1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const QString cell = s(c.cell);
        const QByteArray field(c.field);
        const QByteArray csv = historyCsv({changeRow(cell, cell, cell, cell)});
        const QByteArray line = csv.mid(csv.indexOf("\r\n") + 2);
        EXPECT_EQ(line, "2031-01-02 03:04:05," + field + ',' + field + ',' + field + ',' + field +
                            "\r\n");
    }
}

TEST(HistoryCsv, WritingReplacesTheFileOrGivesTheReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(s("changes.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer export that must not survive\r\n");
    old.close();
    const QVector<HistoryRow> rows{changeRow(s("http://127.0.0.1/a"), s("x"))};
    EXPECT_EQ(writeHistoryCsv(path, rows), std::nullopt);
    EXPECT_EQ(readAll(path), historyCsv(rows));

    // A regular file where the folder should be: unwritable for root as well.
    const QString blocked = dir.filePath(s("changes.csv/inside.csv"));
    const std::optional<QString> reason = writeHistoryCsv(blocked, rows);
    ASSERT_TRUE(reason);
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_FALSE(QFileInfo::exists(blocked));
    EXPECT_EQ(readAll(path), historyCsv(rows));
}

TEST(HistoryLine, IsTimeAddressAndSummaryOnOneLine) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        HistoryRow row;
        const char* line;
    } cases[] = {
        {changeRow(s("http://127.0.0.1/a"), s("£10 → £12"), s("£12"), s("£10")),
         "02.01.31 03:04:05  http://127.0.0.1/a  £10 → £12"},
        {failureRow(s("refused"), QDateTime(QDate(2031, 1, 2), QTime(4, 0, 0))),
         "02.01.31 03:04:05  http://127.0.0.1/down  refused (until 02.01.31 04:00:00)"},
        {failureRow(s("refused"), std::nullopt),
         "02.01.31 03:04:05  http://127.0.0.1/down  refused (still)"},
        // Outside text can neither break the line nor reach the terminal as a control.
        {changeRow(s("http://127.0.0.1/a\n"), s("new\r\nline \x1b[2Jcleared")),
         "02.01.31 03:04:05  http://127.0.0.1/a   new  line  [2Jcleared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(historyLine(c.row, german), s(c.line));
    }
}
