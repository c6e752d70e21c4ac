#pragma once

#include <QByteArrayView>
#include <QString>

namespace orvedale {

// Files from older software are in the Windows code page; ours are UTF-8. A file that is valid
// UTF-8 (QByteArrayView::isValidUtf8) is read as such, any other as windows-1252, so that no
// character is lost.
QString fromWindows1252(QByteArrayView bytes);

} // namespace orvedale
