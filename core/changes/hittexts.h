#pragma once

#include <QString>

#include <optional>

namespace orvedale {

// The texts a hit was judged on, both normalised: the one it was compared against (none in
// scan-text mode when the position had no earlier check this run) and the one just fetched.
struct HitTexts {
    std::optional<QString> original;
    QString changed;
};

} // namespace orvedale
