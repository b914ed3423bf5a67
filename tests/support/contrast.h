#pragma once
// The contrast of two colours as WCAG defines it, from their sRGB values.

#include <algorithm>
#include <cmath>

#include "platform/text/text_colour.h"

namespace gooibak::testing {

inline double relativeLuminance(Rgb colour) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// 1 for equal colours up to 21 for black and white.
inline double contrastRatio(Rgb a, Rgb b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace gooibak::testing
