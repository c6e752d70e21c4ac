#include "core/rules/numberreading.h"

#include "core/rules/userexpression.h"

#include <QList>
#include <QStringView>

#include <cmath>

namespace orvedale {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isMark(QChar c) {
    return c == u'.' || c == u',';
}

// Separators that only ever group thousands: spaces of every width the web writes, and the Swiss
// apostrophe, typed or typeset.
bool isGroupingOnly(QChar c) {
    switch (c.unicode()) {
    case u' ':
    case 0x00A0:
    case 0x2009:
    case 0x202F:
    case u'\'':
    case 0x2019:
        return true;
    default:
        return false;
    }
}

// Spaces of any width group alike, and so do both apostrophes.
QChar groupingKind(QChar c) {
    if (c == u'\'' || c == QChar(0x2019))
        return u'\'';
    return isGroupingOnly(c) ? u' ' : c;
}

bool isMinus(QChar c) {
    return c == u'-' || c == QChar(0x2212);
}

QChar otherMark(QChar mark) {
    return mark == u'.' ? u',' : u'.';
}

qsizetype digitsAt(QStringView text, qsizetype from) {
    qsizetype end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - from;
}

// The runs of digits of a number and the single characters between them. A space or an
// apostrophe joins only a group of three digits, so "week 1 2" stays two numbers.
struct Figures {
    QList<QStringView> runs;
    QList<QChar> separators; // separators[i] stands between runs[i] and runs[i + 1]
};

Figures figuresAt(QStringView text, qsizetype start) {
    Figures figures;
    qsizetype at = start;
    for (;;) {
        const qsizetype length = digitsAt(text, at);
        figures.runs.append(text.mid(at, length));
        at += length;
        if (at + 1 >= text.size() || !isDigit(text[at + 1]))
            return figures;
        const QChar separator = text[at];
        const bool joins =
            isMark(separator) || (isGroupingOnly(separator) && digitsAt(text, at + 1) == 3);
        if (!joins)
            return figures;
        figures.separators.append(separator);
        ++at;
    }
}

QChar localeMark(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    return point == QLatin1String(",") ? u',' : u'.';
}

// Which of '.' and ',' is the decimal mark of these figures when the rule leaves it open.
QChar guessedMark(const Figures& figures, const QLocale& locale) {
    QList<QChar> marks;
    for (QChar separator : figures.separators) {
        if (isMark(separator))
            marks.append(separator);
    }
    if (marks.isEmpty())
        return localeMark(locale);
    const QChar last = marks.last();
    if (marks.count(last) < marks.size())
        return last; // grouping comes before the decimals: "1.234.567,8"
    if (marks.size() > 1)
        return otherMark(last); // "1,234,567"
    const qsizetype at = figures.separators.indexOf(last);
    const QStringView before = figures.runs.at(at);
    const bool couldGroup = figures.runs.at(at + 1).size() == 3 && before.size() <= 3 &&
                            !before.startsWith(u'0') &&
                            figures.separators.size() == 1; // no space grouping beside it
    if (!couldGroup)
        return last;
    return localeMark(locale);
}

// The number a run of digits at `start` begins: grouped digits, then the decimals after the
// decimal mark. It ends where the grouping breaks off.
std::optional<ReadNumber> numberAt(QStringView text, qsizetype start, DecimalMark decimal,
                                   const QLocale& locale) {
    const Figures figures = figuresAt(text, start);
    const QChar mark = decimal == DecimalMark::Point   ? u'.'
                       : decimal == DecimalMark::Comma ? u','
                                                       : guessedMark(figures, locale);
    QString digits = figures.runs.first().toString();
    qsizetype end = start + figures.runs.first().size();
    QChar grouping;
    for (qsizetype i = 1; i < figures.runs.size(); ++i) {
        const QChar separator = figures.separators.at(i - 1);
        const QStringView run = figures.runs.at(i);
        if (separator == mark) {
            digits += u'.' + run.toString();
            end += 1 + run.size();
            break;
        }
        if (run.size() != 3 || (!grouping.isNull() && groupingKind(separator) != grouping))
            break;
        grouping = groupingKind(separator);
        digits += run.toString();
        end += 1 + run.size();
    }

    qsizetype begin = start;
    qsizetype signAt = start;
    if (signAt > 0 && text[signAt - 1].category() == QChar::Symbol_Currency)
        --signAt;
    // A hyphen inside a word or a code ("A-4", "978-3") is no minus.
    if (signAt > 0 && isMinus(text[signAt - 1]) &&
        (signAt == 1 || !text[signAt - 2].isLetterOrNumber())) {
        begin = signAt - 1;
        digits.prepend(u'-');
    }

    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return ReadNumber{value, text.mid(begin, end - begin).toString()};
}

std::optional<ReadNumber> firstNumber(QStringView text, DecimalMark decimal,
                                      const QLocale& locale) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isDigit(text[i]))
            return numberAt(text, i, decimal, locale);
    }
    return std::nullopt;
}

} // namespace

std::optional<ReadNumber> readNumber(const QString& comparedText, const NumberRule& rule,
                                     const QLocale& locale) {
    if (rule.from == NumberFrom::First)
        return firstNumber(comparedText, rule.decimal, locale);
    const QRegularExpression expression = userExpression(rule.pattern);
    if (!expression.isValid() || expression.captureCount() < 1)
        return std::nullopt;
    const QRegularExpressionMatch match = expression.match(comparedText);
    if (!match.hasMatch() || match.capturedStart(1) < 0)
        return std::nullopt;
    return firstNumber(match.capturedView(1), rule.decimal, locale);
}

std::optional<QString> patternProblem(const QString& pattern) {
    const QRegularExpression expression = userExpression(pattern);
    if (!expression.isValid())
        return QStringLiteral("%1 at offset %2")
            .arg(expression.errorString())
            .arg(expression.patternErrorOffset());
    if (expression.captureCount() < 1)
        return QStringLiteral("the expression has no capture group");
    return std::nullopt;
}

QString numberText(double value) {
    // Never "-0", and all the digits of a price without an exponent.
    return QString::number(value == 0 ? 0.0 : value, 'f', QLocale::FloatingPointShortest);
}

} // namespace orvedale
