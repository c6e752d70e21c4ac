#pragma once

namespace orvedale {

// The layout is designed in twips: 15 to a pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

constexpr int pixels(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

} // namespace orvedale
