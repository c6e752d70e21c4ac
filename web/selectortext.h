#pragma once

#include "core/monitor/browserreader.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace orvedale {

// A call of the script function `function` with `argument`, which goes in as a JSON string, so
// that nothing in it can be taken for script.
QString scriptCall(const QString& function, const QString& argument);

// The script that reads, in the page, the rendered text of the elements a CSS selector
// matches (the body when there is none): each element's innerText in document order, joined by
// a line break, without the elements that the selectors of `removeElements` match. It answers
// null for a document without a body, {text}, {none} or {invalid: reason[, selector]}.
QString selectorTextScript(const QString& selector, const QStringList& removeElements = {});

// Throws RuntimeError for a document without a body, as reading the whole body does.
SelectedText selectedTextFrom(const QVariant& answer, const QString& url, const QString& selector);

} // namespace orvedale
