/*
 * Turns entry options that the site list cannot hold into one message for the user, and returns
 * nothing when they can be kept.
 */
#include "gui/mainwindow/siteentrycheck.h"

namespace orvedale {

std::optional<QString> siteEntryProblem(const SiteOptions& options, const QString& refused,
                                        const QString& retry) {
    // The rows refer to the strings inside `options` and copy nothing, so the table must not
    // outlive the call.
    const struct {
        const QString& text;
        const char* field;
    } fields[] = {{options.url, "Site URL to Monitor"},
                  {options.scanText, "Enter Text to scan for"},
                  {options.selector, "Watch only (CSS selector)"}};
    // The first failing field in table order is the one named; the selector's length is looked at
    // only after this loop.
    for (const auto& field : fields) {
        if (breaksSiteEntry(field.text)) {
            return QStringLiteral("%1: \"%2\" holds a TAB or a line break, which the site list "
                                  "cannot keep. Remove it and %3.")
                .arg(refused, QLatin1String(field.field), retry);
        }
    }
    if (const std::optional<QString> tooLong = selectorTooLong(options.selector)) {
        return refused + QStringLiteral(": ") + *tooLong;
    }
    return std::nullopt;
}

} // namespace orvedale
