/*
 * Builds the script that reads a page's text and turns the script's answer into a result. The
 * arguments travel as JSON, so selectors and page text cannot break the script's syntax. The
 * answer takes one of four forms: null throws, an invalid selector or no match becomes a problem
 * message, and text comes back with CRLF line breaks. Both halves must agree on the keys
 * "invalid", "selector", "none" and "text".
 */
#include "web/selectortext.h"

#include "core/runtimeerror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace orvedale {

QString scriptCall(const QString& function, const QString& argument) {
    // QJsonDocument takes an array or object at its top, not a bare string, so the argument is
    // wrapped in an array and unwrapped by [0]: for f and x the call reads (f)(["x"][0]).
    const QByteArray quoted = QJsonDocument(QJsonArray{argument}).toJson(QJsonDocument::Compact);
    return QLatin1Char('(') + function + QStringLiteral(")(") + QString::fromUtf8(quoted) +
           QStringLiteral("[0])");
}

QString selectorTextScript(const QString& selector, const QStringList& removeElements) {
    const QJsonObject argument{
        {QStringLiteral("selector"), selector},
        {QStringLiteral("remove"), QJsonArray::fromStringList(removeElements)}};
    // Removed elements are hidden while the text is read and shown again in the same script,
    // so nothing is painted without them.
    return scriptCall(
        QStringLiteral(
            "function (json) {"
            "  const a = JSON.parse(json);"
            "  if (!document.body) return null;"
            "  const hidden = [];"
            "  try {"
            "    for (const s of a.remove) {"
            "      let found;"
            "      try { found = document.querySelectorAll(s); }"
            "      catch (e) { return {invalid: String(e.message), selector: s}; }"
            "      for (const e of found) {"
            "        if (!e.style) continue;"
            "        hidden.push([e, e.style.getPropertyValue('display'),"
            "                     e.style.getPropertyPriority('display')]);"
            "        e.style.setProperty('display', 'none', 'important');"
            "      }"
            "    }"
            "    if (!a.selector) return {text: document.body.innerText};"
            "    let found;"
            "    try { found = document.querySelectorAll(a.selector); }"
            "    catch (e) { return {invalid: String(e.message)}; }"
            "    if (found.length === 0) return {none: true};"
            "    return {text: Array.from(found, e => e.innerText ?? e.textContent ?? '')"
            "        .join('\\n')};"
            "  } finally {"
            "    for (const [e, value, priority] of hidden.reverse()) {"
            "      if (value) e.style.setProperty('display', value, priority);"
            "      else e.style.removeProperty('display');"
            "    }"
            "  }"
            "}"),
        QString::fromUtf8(QJsonDocument(argument).toJson(QJsonDocument::Compact)));
}

namespace {

// What the page and the engine say of a selector ends in a message box: a few hundred
// characters of it at most.
QString cut(const QString& text, qsizetype most) {
    // The ellipsis comes on top of the limit: 150 characters cut at 100 give 101.
    return text.size() <= most ? text : text.left(most) + QStringLiteral("…");
}

} // namespace

SelectedText selectedTextFrom(const QVariant& answer, const QString& url, const QString& selector) {
    if (answer.isNull() || !answer.isValid()) {
        throw RuntimeError(
            QStringLiteral("Object variable not set: the document at %1 has no body").arg(url));
    }
    const QVariantMap result = answer.toMap();
    // Tested by key, not by value, so an element found with empty text gives an empty text and no
    // problem, unlike a selector that matches nothing.
    if (result.contains(QStringLiteral("invalid"))) {
        // A selector of Remove elements names itself.
        const QString invalid = result.value(QStringLiteral("selector"), selector).toString();
        return {{},
                QStringLiteral("The selector %1 is not valid: %2")
                    .arg(cut(invalid, 100),
                         cut(result.value(QStringLiteral("invalid")).toString(), 200))};
    }
    if (result.contains(QStringLiteral("none"))) {
        return {{},
                QStringLiteral("Nothing on %1 matches the selector %2")
                    .arg(cut(url, 200), cut(selector, 100))};
    }
    QString text = result.value(QStringLiteral("text")).toString();
    // Existing pairs are reduced to a single line feed first; otherwise the next step would turn
    // "\r\n" into "\r\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return {text, {}};
}

} // namespace orvedale
