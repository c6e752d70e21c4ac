#include "core/jsonkeys.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace orvedale;

namespace {

enum class Colour { Red, Green };
const JsonNames<Colour> kColours = {{Colour::Red, "red"}, {Colour::Green, "green"}};

struct Targets {
    bool truth = true;
    QString text = QStringLiteral("kept");
    double number = 7;
    QStringList texts = {QStringLiteral("kept")};
    std::optional<double> upper = 9;
    Colour colour = Colour::Green;
};

} // namespace

TEST(JsonKeys, TakesAGoodValueAndKeepsTheDefaultForAMissingOrWrongOne) {
    const struct {
        const char* json;
        Targets read;
        const char* problem; // empty when none
    } cases[] = {
        {R"({})", {}, ""},
        {R"({"a": {"truth": false}})", {false}, ""},
        {R"({"a": {"truth": 1}})", {}, R"("a.truth" is neither true nor false)"},
        {R"({"a": {"text": "new"}})", {true, QStringLiteral("new")}, ""},
        {R"({"a": {"text": null}})", {}, R"("a.text" is not a text)"},
        {R"({"a": {"number": 2.5}})", {true, QStringLiteral("kept"), 2.5}, ""},
        {R"({"a": {"number": "2"}})", {}, R"("a.number" is not a number)"},
        {R"({"a": {"texts": ["x", "y"]}})",
         {true, QStringLiteral("kept"), 7, {QStringLiteral("x"), QStringLiteral("y")}},
         ""},
        {R"({"a": {"texts": ["x", 1]}})", {}, R"("a.texts" is not a list of texts)"},
        {R"({"a": {"upper": null}})",
         {true, QStringLiteral("kept"), 7, {QStringLiteral("kept")}, std::nullopt},
         ""},
        {R"({"a": {"upper": true}})", {}, R"("a.upper" is neither null nor a number)"},
        {R"({"a": {"colour": "red"}})",
         {true, QStringLiteral("kept"), 7, {QStringLiteral("kept")}, 9, Colour::Red},
         ""},
        {R"({"a": {"colour": "blue"}})", {}, R"("a.colour" is "blue", not "red" or "green")"},
        {R"({"a": {"colour": 3}})", {}, R"("a.colour" is not a text, not "red" or "green")"},
        {R"({"a": null})", {}, ""},
        {R"({"a": []})", {}, R"("a" is neither null nor an object)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        QStringList problems;
        const JsonKeys keys(QJsonDocument::fromJson(c.json).object(), problems);
        Targets read;
        if (const std::optional<JsonKeys> inner = keys.object("a")) {
            const bool taken[] = {
                inner->read("truth", read.truth),   inner->read("text", read.text),
                inner->read("number", read.number), inner->read("texts", read.texts),
                inner->read("upper", read.upper),   inner->read("colour", kColours, read.colour)};
            EXPECT_EQ(std::count(std::begin(taken), std::end(taken), false), problems.size());
        }
        EXPECT_EQ(read.truth, c.read.truth);
        EXPECT_EQ(read.text, c.read.text);
        EXPECT_EQ(read.number, c.read.number);
        EXPECT_EQ(read.texts, c.read.texts);
        EXPECT_EQ(read.upper, c.read.upper);
        EXPECT_EQ(read.colour, c.read.colour);
        const QString problem = QString::fromUtf8(c.problem);
        EXPECT_EQ(problems, problem.isEmpty() ? QStringList() : QStringList{problem});
    }
}
