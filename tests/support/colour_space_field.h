#pragma once
// libvterm 0.1.4 misreads a direct colour in the ITU form with an empty colour-space field
// ("ESC [ 38:2::r:g:b m", as xterm-direct and its kin send it): it takes the empty field
// for red. Real terminals read it. This drops the empty field on the way to libvterm,
// holding back a control sequence cut off at the end of a chunk until the rest arrives.

#include <string>
#include <string_view>

namespace gooibak::testing {

class ColourSpaceFieldFix {
 public:
  std::string rewrite(std::string_view chunk);

 private:
  std::string pending_;
};

}  // namespace gooibak::testing
