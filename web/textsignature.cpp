/*
 * Builds two scripts that help decide when a page's text can be read: one answers a signature to
 * compare between runs, the other whether the document can still change by itself. The signature
 * script keeps its observer, change flag and last signature on the window, so successive runs in
 * one document share them.
 */
#include "web/textsignature.h"

#include "web/selectortext.h"

namespace orvedale {

QString textSignatureScript(const QString& selector) {
    // The flag starts as true, so the first run computes. It is cleared before the text is read,
    // and a later mutation sets it again. The text "ab" gives 97 * 31 + 98 = 3105, so "2:3105"; an
    // invalid selector counts as empty text, "0:0".
    return scriptCall(
        QStringLiteral(
            "function (selector) {"
            "  const state = window.__orvedaleText || (window.__orvedaleText = {changed: true});"
            "  if (!state.observer) {"
            "    state.observer = new MutationObserver(() => { state.changed = true; });"
            "    state.observer.observe(document, {subtree: true, childList: true,"
            "        characterData: true, attributes: true});"
            "  }"
            "  if (!state.changed) return state.signature;"
            "  state.changed = false;"
            "  let text = '';"
            "  try {"
            "    text = selector"
            "        ? Array.from(document.querySelectorAll(selector),"
            "              e => e.innerText ?? e.textContent ?? '').join('\\n')"
            "        : (document.body ? document.body.innerText : '');"
            "  } catch (e) {}"
            "  let hash = 0;"
            "  for (let i = 0; i < text.length; ++i) hash = (Math.imul(hash, 31) + "
            "text.charCodeAt(i)) | 0;"
            "  state.signature = text.length + ':' + hash;"
            "  return state.signature;"
            "}"),
        selector);
}

QString stillDocumentScript() {
    // The XPath counts attributes whose name starts with "on", whatever they hold, so a harmless
    // one merely makes the document count as not still.
    return QStringLiteral("!document.querySelector('script, iframe, frame, object, embed, "
                          "meta[http-equiv=\"refresh\" i]') && document.evaluate("
                          "\"count(//@*[starts-with(name(), 'on')])\", document, null, "
                          "XPathResult.NUMBER_TYPE, null).numberValue === 0");
}

} // namespace orvedale
