#pragma once
// Finds and loads a module of the program's own: only from places fixed relative to the
// program's file, never from a place the environment names.

#include <string>
#include <vector>

namespace gooibak {

struct LoadedModule {
  enum class Outcome {
    Loaded,   // `symbol` is the entry
    Absent,   // in none of the places
    Refused,  // there, but it does not load or has no entry: `problem` says why
  };
  Outcome outcome = Outcome::Absent;
  void* symbol = nullptr;
  std::string path;     // where it was found
  std::string problem;  // the loader's own reason, as it gave it
};

// Looks in `places` (relative to the program's folder) in turn and takes the first file
// that is there: a file that is there but does not load is reported, not passed over for
// one further down. Never closed: a module may keep threads of its own to the end.
LoadedModule loadModule(const std::vector<std::string>& places, const char* entry);

}  // namespace gooibak
