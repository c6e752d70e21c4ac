#pragma once

#include <QString>

#include <optional>

namespace orvedale {

// The "File Options" panel: where the texts before and after a change are kept.
struct PageTextFiles {
    bool saveOriginal = false;
    QString originalPath;
    bool saveChanged = false;
    QString changedPath;
    bool append = true;
};

// Saves a page text to a file named as the user typed it. Appending adds one record: the
// header line, CR LF, the text, CR LF. Overwriting replaces the file whole with the text
// alone, in one step. Either way, a failed write leaves what the file held. Returns the
// reason when the text could not be saved.
std::optional<QString> savePageText(const QString& path, const QString& text, bool append,
                                    const QString& header);

} // namespace orvedale
