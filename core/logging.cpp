#include "core/logging.h"

namespace orvedale {

Q_LOGGING_CATEGORY(lcOrvedale, "orvedale")

} // namespace orvedale
