#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace orvedale {

// What the server said of its page's version at the latest full read, as it said it, with the
// address it came from: sent back to ask whether the page changed since.
struct PageValidators {
    QByteArray etag;
    QByteArray lastModified;
    QString finalUrl;

    bool isEmpty() const { return etag.isEmpty() && lastModified.isEmpty(); }
    bool operator==(const PageValidators& other) const {
        return etag == other.etag && lastModified == other.lastModified &&
               finalUrl == other.finalUrl;
    }
};

} // namespace orvedale
