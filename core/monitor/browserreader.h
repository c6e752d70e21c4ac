#pragma once

#include <QString>
#include <QStringList>

namespace orvedale {

struct SelectedText {
    QString text;    // CR LF line breaks, as the whole body's text has
    QString problem; // for the user: nothing matches, or the selector is not valid CSS
};

// Browser mode's read of a page: the body's rendered text as a person sees it a moment after
// the load, or with a selector only the matching elements' text, without the elements that the
// selectors of `removeElements` match. Throws RuntimeError when the page cannot be read.
class BrowserReader {
public:
    virtual ~BrowserReader() = default;
    virtual SelectedText read(const QString& url, const QString& selector,
                              const QStringList& removeElements) = 0;
};

} // namespace orvedale
