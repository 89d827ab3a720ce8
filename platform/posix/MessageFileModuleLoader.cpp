#include "platform/posix/MessageFileModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {
namespace {

// Opens the module from the folders that the dynamic loader searches for the
// program's own libraries (its RUNPATH first). The search is done here, not
// left to dlopen: dlopen searches the RUNPATH of its caller, and under a
// sanitizer that intercepts it the caller is the sanitizer's runtime.
void* OpenModule() {
  void* program = dlopen(nullptr, RTLD_NOW);
  if (program == nullptr) return nullptr;
  Dl_serinfo size;
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return nullptr;
  std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* paths = reinterpret_cast<Dl_serinfo*>(storage.data());
  *paths = size;
  if (dlinfo(program, RTLD_DI_SERINFO, paths) != 0) return nullptr;
  for (unsigned i = 0; i < paths->dls_cnt; ++i) {
    const std::string file =
        std::string(paths->dls_serpath[i].dls_name) + "/" + TELLAN_MESSAGE_FILE_MODULE_FILE;
    if (access(file.c_str(), F_OK) != 0) continue;
    // Never closed, since the handles handed out point into it.
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  return nullptr;
}

const TellanMessageFileModule* LoadModule() {
  void* library = OpenModule();
  if (library == nullptr) return nullptr;
  auto entry = reinterpret_cast<TellanMessageFileModuleEntryFunction>(
      dlsym(library, TELLAN_MESSAGE_FILE_MODULE_ENTRY));
  const TellanMessageFileModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr || module->version != kTellanMessageFileModuleVersion) return nullptr;
  return module;
}

}  // namespace

const TellanMessageFileModule* MessageFileModule() {
  static const TellanMessageFileModule* const module = LoadModule();
  return module;
}

}  // namespace platform
