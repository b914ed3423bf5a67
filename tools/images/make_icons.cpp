// Writes the game's icon into a folder: "svg" gooibak.svg, "symbolic" gooibak-symbolic.svg,
// a number N gooibak-N.png of N x N pixels.
//   make_icons FOLDER svg|symbolic|N...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/raster/icon.h"
#include "png_file.h"

namespace {

// A failed open leaves the stream in a failed state, and the flush pushes buffered bytes out
// before the result is taken, so both failures return false.
bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: make_icons FOLDER svg|symbolic|SIZE...\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (int i = 2; i < argc; ++i) {
    const std::string item = argv[i];
    if (item == "svg") {
      // The write stands left of &&, so it runs even after an earlier one failed; ok then stays
      // false to the end.
      ok = writeText(folder + "/gooibak.svg", gooibak::iconSvg()) && ok;
      continue;
    }
    if (item == "symbolic") {
      ok = writeText(folder + "/gooibak-symbolic.svg", gooibak::symbolicIconSvg()) && ok;
      continue;
    }
    const int size = std::atoi(item.c_str());
    // Turning the number back into text refuses what atoi lets through: "64px" and "064" both give
    // 64, which differs from the item. Files already written for earlier items stay.
    if (size <= 0 || std::to_string(size) != item) {
      std::fprintf(stderr, "make_icons: neither svg, symbolic nor a size: %s\n", item.c_str());
      return 2;
    }
    const std::string path = folder + "/gooibak-" + item + ".png";
    ok = gooibak::tools::writePng(path, size, size, gooibak::drawIcon(size)) && ok;
  }
  if (!ok) std::fprintf(stderr, "make_icons: could not write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
