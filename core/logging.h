#pragma once

#include <QLoggingCategory>

namespace orvedale {

// Where the program's errors go that have no window to be shown in.
Q_DECLARE_LOGGING_CATEGORY(lcOrvedale)

} // namespace orvedale
