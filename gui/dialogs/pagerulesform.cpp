/*
 * Turns a page's rules into controls and back, and shows while editing what number the number rule
 * would read. The preview in showReading() and the result of rules() come from the same readers,
 * linesOf() for the boxes of lines and numberRule() for the number controls, so the two agree.
 * showNumberControls() opens the boxes that fit the chosen condition and then refreshes the
 * preview. Nothing is refused while typing: rules() returns a problem text beside the rules, and
 * the caller must look at it.
 */
#include "gui/dialogs/pagerulesform.h"

#include "core/rules/linefilter.h"
#include "core/rules/numberreading.h"
#include "gui/controls/formrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orvedale {
namespace {

QPlainTextEdit* linesBox(const char* placeholder, const char* tip, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setPlaceholderText(utf8(placeholder));
    box->setToolTip(utf8(tip));
    box->setTabChangesFocus(true); // the dialog works from the keyboard
    // Each line is one rule, so a long one must not look like two.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for three lines of text and 12 pixels more: a line spacing of 17 gives 63. Further
    // lines scroll.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 12);
    return box;
}

// Drops blank lines but keeps the others as typed, outer spaces and repeats included: "a", "", "
// b" gives "a" and " b".
QStringList linesOf(const QPlainTextEdit* box) {
    QStringList lines;
    for (const QString& line : box->toPlainText().split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

// A point or a comma as the decimal mark, whichever the user types.
std::optional<double> valueOf(const QLineEdit* box) {
    // "12,5" becomes 12.5 under any system locale, because the C locale does the reading. A comma
    // is never a thousands mark: "1,234.5" turns into "1.234.5", which is no number, and empty
    // text is none either.
    QString text = box->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

PageRulesForm::PageRulesForm(const PageRules& rules, std::optional<QString> latestText,
                             QWidget* parent)
    : QGroupBox(utf8("Rules against false alarms"), parent), m_latestText(std::move(latestText)) {
    setObjectName(QStringLiteral("FramePageRules"));
    auto* form = new QFormLayout(this);
    m_removeElementsBox = labelledRow(
        form, "Remove &elements:",
        linesBox(".ad\n#clock",
                 "CSS selectors, one a line, whose elements are left out of the text", this));
    m_browserNote = new QLabel(
        utf8("Removing elements needs the browser: Simple Scan reads the raw page."), this);
    m_browserNote->setWordWrap(true);
    form->addRow(QString(), m_browserNote);
    m_ignoreLinesBox = labelledRow(
        form, "&Ignore lines:",
        linesBox("Updated\n/\\d+ viewers/i",
                 "One rule a line: a line that holds the text, in any case, takes no part in the "
                 "comparison; /pattern/ or /pattern/i is a regular expression",
                 this));
    m_alertOnBox = labelledRow(form, "&Alert on:",
                               valueChoices<AlertOn>({{AlertOn::AnyChange, "any change"},
                                                      {AlertOn::AddedLines, "added lines"},
                                                      {AlertOn::RemovedLines, "removed lines"}},
                                                     this));
    m_numberBox = captioned<QCheckBox>("&Number rule", this);
    form->addRow(m_numberBox);
    m_numberFromBox = labelledRow(
        form, "Number &from:",
        valueChoices<NumberFrom>({{NumberFrom::First, "the first number"},
                                  {NumberFrom::Pattern, "the first group of an expression"}},
                                 this));
    m_patternBox = labelledRow(form, "E&xpression:", new QLineEdit(this));
    m_patternBox->setPlaceholderText(utf8("Price: ([\\d.,]+)"));
    m_decimalBox = labelledRow(
        form, "&Decimal separator:",
        valueChoices<DecimalMark>(
            {{DecimalMark::Auto, "auto"}, {DecimalMark::Point, "."}, {DecimalMark::Comma, ","}},
            this));
    m_whenBox = labelledRow(
        form, "Alert &when:",
        valueChoices<NumberWhen>({{NumberWhen::Below, "below"},
                                  {NumberWhen::Above, "above"},
                                  {NumberWhen::Outside, "outside"},
                                  {NumberWhen::ChangedByPercent, "changed by at least N %"},
                                  {NumberWhen::ChangedBy, "changed by at least N"},
                                  {NumberWhen::Fell, "fell"},
                                  {NumberWhen::Rose, "rose"}},
                                 this));
    m_valueBox = labelledRow(form, "&Value:", new QLineEdit(this));
    m_value2Box = labelledRow(form, "&Range end:", new QLineEdit(this));
    m_value2Box->setToolTip(utf8("The upper end of outside"));
    m_againstBox =
        labelledRow(form, "&Compare with:",
                    valueChoices<NumberAgainst>(
                        {{NumberAgainst::LastAlert, "the number at the last alert"},
                         {NumberAgainst::PreviousCheck, "the number at the previous read"}},
                        this));
    m_readsAs = new QLabel(this);
    m_readsAs->setObjectName(QStringLiteral("LabelReadsAs"));
    form->addRow(QString(), m_readsAs);

    m_removeElementsBox->setPlainText(rules.removeElements.join(QLatin1Char('\n')));
    m_ignoreLinesBox->setPlainText(rules.ignoreLines.join(QLatin1Char('\n')));
    choose(m_alertOnBox, rules.alertOn);
    // A page without a number rule shows the defaults of NumberRule in its controls; the check box
    // alone says whether there is a rule.
    const NumberRule number = rules.number.value_or(NumberRule());
    m_numberBox->setChecked(rules.number.has_value());
    choose(m_numberFromBox, number.from);
    m_patternBox->setText(number.pattern);
    choose(m_decimalBox, number.decimal);
    choose(m_whenBox, number.when);
    m_valueBox->setText(numberText(number.value));
    m_value2Box->setText(number.value2 ? numberText(*number.value2) : QString());
    choose(m_againstBox, number.against);

    // Connected after the boxes are filled, so the slots do not run on a half filled form. The
    // decimal mark opens no control, but showNumberControls() ends by refreshing the preview.
    for (QComboBox* box : {m_numberFromBox, m_decimalBox, m_whenBox}) {
        connect(box, &QComboBox::currentIndexChanged, this, &PageRulesForm::showNumberControls);
    }
    connect(m_numberBox, &QCheckBox::toggled, this, &PageRulesForm::showNumberControls);
    connect(m_patternBox, &QLineEdit::textChanged, this, &PageRulesForm::showReading);
    connect(m_ignoreLinesBox, &QPlainTextEdit::textChanged, this, &PageRulesForm::showReading);
    setSimpleScan(false);
    showNumberControls();
}

// Changes the note alone: the selectors stay editable and rules() still returns them.
void PageRulesForm::setSimpleScan(bool simpleScan) {
    m_browserNote->setVisible(simpleScan);
}

// Which boxes are open depends on the condition: below and above need the value, outside also the
// range end, the two changed-by conditions the value and something to compare with, fell and rose
// the comparison alone. With the number rule off all of these are closed but keep what they hold.
void PageRulesForm::showNumberControls() {
    const bool on = m_numberBox->isChecked();
    const auto when = chosen<NumberWhen>(m_whenBox);
    const bool change = when == NumberWhen::ChangedByPercent || when == NumberWhen::ChangedBy ||
                        when == NumberWhen::Fell || when == NumberWhen::Rose;
    for (QWidget* control :
         {static_cast<QWidget*>(m_numberFromBox), static_cast<QWidget*>(m_decimalBox),
          static_cast<QWidget*>(m_whenBox)}) {
        control->setEnabled(on);
    }
    m_patternBox->setEnabled(on && chosen<NumberFrom>(m_numberFromBox) == NumberFrom::Pattern);
    m_valueBox->setEnabled(on && when != NumberWhen::Fell && when != NumberWhen::Rose);
    m_value2Box->setEnabled(on && when == NumberWhen::Outside);
    m_againstBox->setEnabled(on && change);
    // Must stay last: numberRule() takes the value only from an enabled box, so the preview has to
    // see the states set above.
    showReading();
}

// What the number rule reads from the page's latest text, so a rule is right before it runs.
void PageRulesForm::showReading() {
    // The cases go from least to most known: no rule leaves the label empty, no text says so, an
    // invalid rule shows its problem, and only then is a number looked for.
    if (!m_numberBox->isChecked()) {
        m_readsAs->clear();
        return;
    }
    if (!m_latestText) {
        m_readsAs->setText(utf8("The page has not been read yet"));
        return;
    }
    QString problem;
    const std::optional<NumberRule> rule = numberRule(problem);
    if (!rule) {
        m_readsAs->setText(problem);
        return;
    }
    // The lines to ignore go through LineFilter first, which is why an edit in their box refreshes
    // the label too.
    const QString compared = LineFilter(linesOf(m_ignoreLinesBox)).compared(*m_latestText);
    const std::optional<ReadNumber> number = readNumber(compared, *rule, QLocale());
    m_readsAs->setText(number ? QStringLiteral("reads as %1").arg(numberText(number->value))
                              : QStringLiteral("no number found"));
}

// Builds the rule whether or not the number box is ticked; both callers check that first.
// `problem` is written only together with an empty result, at the first bad entry, and is
// otherwise left as it was.
std::optional<NumberRule> PageRulesForm::numberRule(QString& problem) const {
    NumberRule rule;
    rule.from = chosen<NumberFrom>(m_numberFromBox);
    // An expression left in the closed box is not taken along when the first number is asked for.
    rule.pattern = rule.from == NumberFrom::Pattern ? m_patternBox->text() : QString();
    rule.decimal = chosen<DecimalMark>(m_decimalBox);
    rule.when = chosen<NumberWhen>(m_whenBox);
    rule.against = chosen<NumberAgainst>(m_againstBox);
    if (rule.from == NumberFrom::Pattern) {
        if (const std::optional<QString> bad = patternProblem(rule.pattern)) {
            problem = QStringLiteral("The expression cannot read a number: ") + *bad;
            return std::nullopt;
        }
    }
    // Closed for fell and rose, which need no value: the rule then keeps its default, and text
    // left in the box cannot stop a save.
    if (m_valueBox->isEnabled()) {
        const std::optional<double> value = valueOf(m_valueBox);
        if (!value) {
            problem = QStringLiteral("The value of the number rule must be a number");
            return std::nullopt;
        }
        rule.value = *value;
    }
    if (rule.when == NumberWhen::Outside) {
        rule.value2 = valueOf(m_value2Box);
        if (!rule.value2) {
            problem = QStringLiteral("Outside needs a range end that is a number");
            return std::nullopt;
        }
    }
    return rule;
}

// Returns at the first problem, so `rules` is whole only when `problem` is empty.
PageRulesForm::Edited PageRulesForm::rules() const {
    Edited edited;
    edited.rules.removeElements = linesOf(m_removeElementsBox);
    edited.rules.ignoreLines = linesOf(m_ignoreLinesBox);
    edited.rules.alertOn = chosen<AlertOn>(m_alertOnBox);
    for (const QString& rule : edited.rules.ignoreLines) {
        if (const std::optional<QString> problem = ignoreRuleProblem(rule)) {
            edited.problem =
                QStringLiteral("An ignore rule is not a valid expression: ") + *problem;
            return edited;
        }
    }
    // numberRule() puts its problem straight into the result; the number is then empty as well,
    // which alone would look like a page without a number rule.
    if (m_numberBox->isChecked()) {
        edited.rules.number = numberRule(edited.problem);
    }
    return edited;
}

} // namespace orvedale
