#pragma once
// PNG files of RGBA pictures, through libpng, for the tools that draw at build time.

#include <cstdint>
#include <string>
#include <vector>

namespace gooibak::tools {

// Writes R, G, B, A bytes, row by row (alpha not premultiplied). False when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace gooibak::tools
