#include "app/placeholderservices.h"

namespace orvedale {

FetchResult PendingPageFetcher::fetch(const QString&, bool) {
    return {};
}

QString PendingChangeTest::normalise(const QString& text, const EditorOptions&) {
    return text;
}

TestOutcome PendingChangeTest::test(const QString&, int, const EditorOptions&) {
    return TestOutcome::NoHit;
}

} // namespace orvedale
