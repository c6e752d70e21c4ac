#include "core/sites/pagefile.h"

#include "core/jsonkeys.h"
#include "core/rules/rulesjson.h"
#include "core/schedule/schedulejson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace orvedale {
namespace {

enum class ReadWith { Browser, Simple };
const JsonNames<ReadWith> kReadWith = {{ReadWith::Browser, "browser"},
                                       {ReadWith::Simple, "simple"}};
enum class PageTest { Any, Found, NotFound };
const JsonNames<PageTest> kPageTests = {
    {PageTest::Any, "any"}, {PageTest::Found, "found"}, {PageTest::NotFound, "not-found"}};

} // namespace

QString pageReadName(const SiteOptions& o) {
    return jsonNameOf(kReadWith, o.simpleScan ? ReadWith::Simple : ReadWith::Browser);
}

QString pageTestName(const SiteOptions& o) {
    if (!o.notifySpecificText) {
        return jsonNameOf(kPageTests, PageTest::Any);
    }
    return jsonNameOf(kPageTests, o.notifyIfNotFound ? PageTest::NotFound : PageTest::Found);
}

namespace {

const QString kFormat = QStringLiteral("orvedale-pages");
constexpr int kVersion = 1;

const QStringList kPageKeys = {
    QStringLiteral("url"),
    QStringLiteral("watched"),
    QStringLiteral("read"),
    QStringLiteral("test"),
    QStringLiteral("text"),
    QStringLiteral("removeSpaces"),
    QStringLiteral("removeLineBreaks"),
    QStringLiteral("selector"),
    QStringLiteral("conditional"),
};

// One value on one line; the keys of an object in the order given.
QByteArray inlineJson(const QJsonValue& value, const QStringList& order = {}) {
    QByteArrayList parts;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) {
            parts << inlineJson(item);
        }
        return '[' + parts.join(", ") + ']';
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (const QString& key : order) {
            parts << inlineJson(key) + ": " + inlineJson(object.value(key));
        }
        return '{' + parts.join(", ") + '}';
    }
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

QByteArray pageJson(const ListedPage& page) {
    const SiteOptions& o = page.options;
    const QJsonObject rules = rulesToJson(o.rules);
    const QJsonObject fields = {
        {QStringLiteral("url"), o.url},
        {QStringLiteral("watched"), page.watched},
        {QStringLiteral("read"), pageReadName(o)},
        {QStringLiteral("test"), pageTestName(o)},
        {QStringLiteral("text"), o.scanText},
        {QStringLiteral("removeSpaces"), o.removeSpace},
        {QStringLiteral("removeLineBreaks"), o.removeCarriageReturns},
        {QStringLiteral("selector"), o.selector},
        {QStringLiteral("conditional"), o.conditional},
    };
    QByteArrayList lines;
    for (const QString& key : kPageKeys) {
        lines << inlineJson(key) + ": " + inlineJson(fields.value(key));
    }
    for (const QString& key : ruleKeys()) {
        lines << inlineJson(key) + ": " + inlineJson(rules.value(key), numberRuleKeys());
    }
    const QJsonObject schedule = scheduleToJson(o.schedule);
    auto scheduleLine = [&](const char* key, const QStringList& order = {}) -> QByteArray {
        return inlineJson(QLatin1String(key)) + ": " +
               inlineJson(schedule.value(QLatin1String(key)), order);
    };
    lines << scheduleLine("interval", intervalKeys())
          << scheduleLine("activeHours", activeHoursKeys()) << scheduleLine("paused");
    return "        {\n            " + lines.join(",\n            ") + "\n        }";
}

// Reads one page; the problems that refuse it, and the keys left out, are added.
ListedPage pageFrom(const QJsonObject& json, const QString& where, QStringList& problems,
                    QStringList& warnings) {
    ListedPage page;
    SiteOptions& o = page.options;
    const JsonKeys keys(json, problems);
    keys.read("url", o.url);
    keys.read("watched", page.watched);
    ReadWith read = ReadWith::Browser;
    keys.read("read", kReadWith, read);
    o.simpleScan = read == ReadWith::Simple;
    PageTest test = PageTest::Any;
    keys.read("test", kPageTests, test);
    o.notifyAnyChange = test == PageTest::Any;
    o.notifySpecificText = test != PageTest::Any;
    o.notifyIfFound = test != PageTest::NotFound;
    o.notifyIfNotFound = test == PageTest::NotFound;
    keys.read("text", o.scanText);
    keys.read("removeSpaces", o.removeSpace);
    keys.read("removeLineBreaks", o.removeCarriageReturns);
    keys.read("selector", o.selector);
    keys.read("conditional", o.conditional);
    o.rules = rulesFromJson(json, problems);
    o.schedule = scheduleFromJson(json, problems);

    if (o.url.trimmed().isEmpty()) {
        problems << QStringLiteral("\"url\" is missing or empty");
    }
    for (const char* key : {"url", "text", "selector"}) {
        if (breaksSiteEntry(json.value(QLatin1String(key)).toString())) {
            problems << QStringLiteral("%1 holds a TAB or a line break, which the site list "
                                       "cannot keep")
                            .arg(inQuotes(QLatin1String(key)));
        }
    }
    if (const std::optional<QString> tooLong = selectorTooLong(o.selector)) {
        problems << *tooLong;
    }

    for (const QString& key : json.keys()) {
        if (!kPageKeys.contains(key) && !ruleKeys().contains(key) &&
            !scheduleKeys().contains(key)) {
            warnings << QStringLiteral("%1: the key %2 is not known and was left out.")
                            .arg(where, inQuotes(key));
        }
    }
    const std::pair<const char*, const QStringList&> inner[] = {
        {"number", numberRuleKeys()},
        {"interval", intervalKeys()},
        {"activeHours", activeHoursKeys()},
    };
    for (const auto& [outer, known] : inner) {
        for (const QString& key : json.value(QLatin1String(outer)).toObject().keys()) {
            if (!known.contains(key)) {
                warnings << QStringLiteral("%1: the key \"%2.%3\" is not known and was left out.")
                                .arg(where, QLatin1String(outer), key);
            }
        }
    }
    return page;
}

QString lineAndColumn(QByteArrayView bytes, qsizetype offset) {
    const QByteArrayView before = bytes.first(std::clamp<qsizetype>(offset, 0, bytes.size()));
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return QStringLiteral("line %1, column %2")
        .arg(std::count(before.begin(), before.end(), '\n') + 1)
        .arg(QString::fromUtf8(before.sliced(lineStart)).size() + 1);
}

PageFileRead readAddressList(QByteArrayView bytes) {
    PageFileRead read;
    if (!bytes.isValidUtf8()) {
        read.error = QStringLiteral("The file is neither a page file nor a list of addresses in "
                                    "UTF-8.");
        return read;
    }
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (breaksSiteEntry(line)) {
            read.refused.append({int(i + 1), QStringLiteral("line %1: the address holds a TAB, "
                                                            "which the site list cannot keep")
                                                 .arg(i + 1)});
            continue;
        }
        ListedPage page;
        page.options.url = line;
        read.pages.append(page);
    }
    return read;
}

PageFileRead readPageList(QByteArrayView bytes) {
    PageFileRead read;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        read.error = QStringLiteral("The page file is not valid JSON at %1: %2.")
                         .arg(lineAndColumn(bytes, parseError.offset), parseError.errorString());
        return read;
    }
    const QJsonObject top = document.object();
    if (top.value(QLatin1String("format")).toString() != kFormat) {
        read.error = QStringLiteral("The file is not a page file: it does not begin with "
                                    "\"format\": \"%1\".")
                         .arg(kFormat);
        return read;
    }
    const QJsonValue version = top.value(QLatin1String("version"));
    if (version.toInt(-1) != kVersion) {
        read.error = QStringLiteral("The page file is of version %1; this Orvedale reads "
                                    "version %2.")
                         .arg(QString::fromUtf8(inlineJson(version)))
                         .arg(kVersion);
        return read;
    }
    const QJsonValue pages = top.value(QLatin1String("pages"));
    if (!pages.isArray()) {
        read.error = QStringLiteral("The page file's \"pages\" is not a list.");
        return read;
    }
    for (const QString& key : top.keys()) {
        if (key != QLatin1String("format") && key != QLatin1String("version") &&
            key != QLatin1String("pages")) {
            read.warnings
                << QStringLiteral("The key %1 is not known and was left out.").arg(inQuotes(key));
        }
    }
    const QJsonArray array = pages.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("pages[%1]").arg(i);
        QStringList problems;
        if (!array[i].isObject()) {
            read.refused.append({int(i), where + QStringLiteral(": not an object")});
            continue;
        }
        const ListedPage page = pageFrom(array[i].toObject(), where, problems, read.warnings);
        if (problems.isEmpty()) {
            read.pages.append(page);
        } else {
            read.refused.append(
                {int(i), where + QStringLiteral(": ") + problems.join(QStringLiteral("; "))});
        }
    }
    return read;
}

} // namespace

QByteArray writePageFile(const QVector<ListedPage>& pages) {
    QByteArrayList entries;
    for (const ListedPage& page : pages) {
        entries << pageJson(page);
    }
    const QByteArray list =
        pages.isEmpty() ? QByteArray("[]") : "[\n" + entries.join(",\n") + "\n    ]";
    return "{\n    \"format\": " + inlineJson(kFormat) +
           ",\n    \"version\": " + QByteArray::number(kVersion) + ",\n    \"pages\": " + list +
           "\n}\n";
}

PageFileRead readPageFile(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    const auto first = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        return c != ' ' && c != '\t' && c != '\r' && c != '\n';
    });
    if (first != bytes.end() && (*first == '{' || *first == '[')) {
        return readPageList(bytes);
    }
    return readAddressList(bytes);
}

} // namespace orvedale
