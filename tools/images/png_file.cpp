/*
 * Checks a picture's size against its byte count, then has libpng write it to a file.
 */
#include "png_file.h"

#include <png.h>

namespace gooibak::tools {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE reads the width, height and format set above: 16 x 16 RGBA needs 1024 bytes.
  if (rgba.size() != PNG_IMAGE_SIZE(image)) return false;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}

}  // namespace gooibak::tools
