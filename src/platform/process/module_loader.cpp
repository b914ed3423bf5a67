/*
 * Turns each place into a path beside the running executable, so the working directory plays no
 * part, and lets the first one not plainly missing settle the result.
 */
#include "platform/process/module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace gooibak {
namespace {

// The folder of the program's own file, as the kernel has it.
std::string programFolder() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned count.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string file(path, static_cast<std::size_t>(n));
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

LoadedModule loadModule(const std::vector<std::string>& places, const char* entry) {
  LoadedModule found;
  const std::string folder = programFolder();
  if (folder.empty()) {
    found.outcome = LoadedModule::Outcome::Refused;
    found.problem = std::string("/proc/self/exe: ") + std::strerror(errno);
    return found;
  }
  for (const std::string& place : places) {
    // Folder /opt/g/bin with place ../lib/m.so gives /opt/g/lib/m.so; the dots are resolved as
    // text, without following symbolic links.
    const std::string path = (std::filesystem::path(folder) / place).lexically_normal().string();
    struct stat st {};
    // Other stat errors, such as EACCES, go on to dlopen so that they end as Refused, not Absent.
    if (stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) continue;
    found.path = path;
    found.outcome = LoadedModule::Outcome::Refused;
    // Clears any older error, so that a later dlerror speaks of this load.
    dlerror();
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      found.problem = why != nullptr ? why : path + ": " + std::strerror(errno);
      return found;
    }
    found.symbol = dlsym(module, entry);
    if (found.symbol == nullptr) {
      const char* why = dlerror();
      found.problem = why != nullptr ? why : path + ": no " + entry;
      return found;
    }
    found.outcome = LoadedModule::Outcome::Loaded;
    return found;
  }
  return found;
}

}  // namespace gooibak
