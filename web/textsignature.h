#pragma once

#include <QString>

namespace orvedale {

// The script that answers a short signature (length and hash) of the text a read would take:
// the body's, or with a selector the matching elements'. It watches the document for changes
// from its first run on and computes the text again only after one, so a page that stays the
// same costs one reading of its text.
QString textSignatureScript(const QString& selector);

// The script that answers whether nothing in the document can write to it later: no script, no
// inline event handler, no frame or plug-in, no timed refresh. Read from outside the page's own
// world, it changes nothing its scripts see.
QString stillDocumentScript();

} // namespace orvedale
