#include "core/rules/numberreading.h"

#include <gtest/gtest.h>

using namespace orvedale;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

NumberRule first(DecimalMark decimal = DecimalMark::Auto) {
    NumberRule rule;
    rule.decimal = decimal;
    return rule;
}

NumberRule pattern(const char* expression) {
    NumberRule rule;
    rule.from = NumberFrom::Pattern;
    rule.pattern = s(expression);
    return rule;
}

} // namespace

TEST(NumberReading, ReadsTheNumberAsThePageWritesIt) {
    struct Case {
        const char* name;
        const char* text;
        NumberRule rule;
        QLocale locale;
        std::optional<double> value;
        const char* written;
    };
    const Case cases[] = {
        {"German price", "1.234,56 €", first(), german, 1234.56, "1.234,56"},
        {"dollars", "Now $1,234.56 only", first(), german, 1234.56, "1,234.56"},
        {"no-break space grouping", "1\u00a0234,56", first(), english, 1234.56, "1\u00a0234,56"},
        {"narrow and thin spaces", "1\u202f234\u2009567,89 zł", first(), english, 1234567.89,
         "1\u202f234\u2009567,89"},
        {"Swiss", "CHF 1'234.50", first(), german, 1234.5, "1'234.50"},
        {"1.234 in English", "1.234", first(), english, 1.234, "1.234"},
        {"1.234 in German", "1.234", first(), german, 1234, "1.234"},
        {"1,234 in English", "1,234", first(), english, 1234, "1,234"},
        {"1,234 in German", "1,234", first(), german, 1.234, "1,234"},
        {"minus sign", "\u22125", first(), english, -5, "\u22125"},
        {"no digits", "Sold out", first(), english, std::nullopt, ""},
        {"repeated commas group", "1,234,567 views", first(), german, 1234567, "1,234,567"},
        {"repeated points group", "1.234.567", first(), english, 1234567, "1.234.567"},
        {"mixed: the last is the decimal mark", "1.234.567,8", first(), english, 1234567.8,
         "1.234.567,8"},
        {"mixed the other way", "1,234,567.89", first(), german, 1234567.89, "1,234,567.89"},
        {"two decimals decide over the locale", "12,50", first(), english, 12.5, "12,50"},
        {"one decimal", "Rating 4.5 of 5", first(), german, 4.5, "4.5"},
        {"no grouping after a leading zero", "0,500 kg", first(), english, 0.5, "0,500"},
        {"no grouping after four digits", "12345.678", first(), german, 12345.678, "12345.678"},
        {"a comma beside space grouping is the decimal mark", "1 234,567", first(), english,
         1234.567, "1 234,567"},
        {"single digits apart are two numbers", "week 1 2 items", first(), english, 1, "1"},
        {"feet and inches", "5'10\"", first(), english, 5, "5"},
        {"a list", "3.5, 4.5", first(), english, 3.5, "3.5"},
        {"a full stop after the number", "Total: 7.", first(), english, 7, "7"},
        {"minus before a currency sign", "Balance -$5.20", first(), english, -5.2, "-$5.20"},
        {"minus sign before euro", "\u2212€5", first(), english, -5, "\u2212€5"},
        {"minus after the currency sign", "€-5", first(), english, -5, "-5"},
        {"a hyphen in a code", "size A-4", first(), english, 4, "4"},
        {"a range", "10-20 items", first(), english, 10, "10"},
        {"forced point", "1.234", first(DecimalMark::Point), german, 1.234, "1.234"},
        {"forced comma", "1,234", first(DecimalMark::Comma), english, 1.234, "1,234"},
        {"forced comma groups with points", "1.234.567", first(DecimalMark::Comma), english,
         1234567, "1.234.567"},
        {"forced point ends at a comma that cannot group", "12,5", first(DecimalMark::Point),
         english, 12, "12"},
        {"pattern: its capture group", "Stock 12, price 1.299,00 €", pattern("price (\\S+)"),
         english, 1299, "1.299,00"},
        {"pattern: the first match", "was 20 now 15 then 10", pattern("(?:now|then) (\\d+)"),
         english, 15, "15"},
        {"pattern: no match", "Stock 12", pattern("price (\\d+)"), english, std::nullopt, ""},
        {"pattern: the group took no part", "Stock 12", pattern("(price )?\\d+"), english,
         std::nullopt, ""},
        {"pattern: no digits in the group", "price: ask", pattern("price: (\\w+)"), english,
         std::nullopt, ""},
        {"pattern: no group", "Stock 12", pattern("\\d+"), english, std::nullopt, ""},
        {"pattern: invalid", "Stock 12", pattern("(\\d+"), english, std::nullopt, ""},
        {"pattern: classes of every script", "Größe 42", pattern("^\\w+ (\\d+)"), english, 42,
         "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ReadNumber> read = readNumber(s(c.text), c.rule, c.locale);
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (!read)
            continue;
        EXPECT_DOUBLE_EQ(read->value, *c.value);
        EXPECT_EQ(read->written, s(c.written));
    }
}

TEST(NumberReading, TellsWhyAnExpressionCannotReadANumber) {
    EXPECT_EQ(patternProblem(s("price (\\d+)")), std::nullopt);
    EXPECT_EQ(patternProblem(s("price \\d+")), s("the expression has no capture group"));
    EXPECT_EQ(patternProblem(s("price (?:\\d+)")), s("the expression has no capture group"));
    const std::optional<QString> broken = patternProblem(s("price (\\d+"));
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->startsWith(s("missing closing parenthesis"))) << broken->toStdString();
    EXPECT_TRUE(broken->endsWith(s(" at offset 10"))) << broken->toStdString();
}

TEST(NumberReading, ShowsANumberShort) {
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1234.5"}, {-5, "-5"},          {-0.0, "0"},
        {0.1, "0.1"},       {1e9, "1000000000"}, {1234567.89, "1234567.89"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(numberText(value), s(text)) << value;
}
