#include "msgcheck/FileSettings.h"

#include <cstring>

#include "res/resource.h"

namespace msgcheck {
namespace {

constexpr long kSuccess = 0;
constexpr long kNotFound = 2;         // ERROR_FILE_NOT_FOUND
constexpr std::uint32_t kString = 1;  // REG_SZ

// The folder (without its last separator) and the name of a path; a path
// without a folder lies in the current one.
void Split(const std::string& path, std::string* folder, std::string* name) {
  std::size_t end = path.find_last_of("/\\");
  if (end == std::string::npos) {
    *folder = ".";
    *name = path;
  } else {
    *folder = end == 0 ? path.substr(0, 1) : path.substr(0, end);
    *name = path.substr(end + 1);
  }
}

}  // namespace

// The catalog is given the message file by its path and composes the
// neutral one as InstallFolder\AppendPath\XMLNeutralFileName: with AppendPath
// "." that is the given file in its own folder.
FileSettings::FileSettings(const std::string& neutralPath) {
  if (neutralPath.empty()) return;
  std::string folder;
  std::string name;
  Split(neutralPath, &folder, &name);
  m_values[platform::LoadStringA(IDS_REG_INSTALLFOLDER)] = folder;
  m_values[platform::LoadStringA(IDS_REG_APPENDPATH)] = ".";
  m_values[platform::LoadStringA(IDS_REG_XMLNEUTRALFILENAME)] = name;
}

long FileSettings::RegOpenKeyExA(const char*, std::uint32_t, std::uint32_t,
                                 platform::RegKey* result) {
  *result = this;
  return kSuccess;
}

long FileSettings::RegQueryValueExA(platform::RegKey, const char* valueName, std::uint32_t* type,
                                    unsigned char* data, std::uint32_t* size) {
  auto it = m_values.find(valueName != nullptr ? valueName : "");
  if (it == m_values.end()) return kNotFound;
  const std::uint32_t stored = static_cast<std::uint32_t>(it->second.size() + 1);
  if (type != nullptr) *type = kString;
  if (data != nullptr) {
    if (size == nullptr || *size < stored) return 234;  // ERROR_MORE_DATA
    std::memcpy(data, it->second.c_str(), stored);
  }
  if (size != nullptr) *size = stored;
  return kSuccess;
}

long FileSettings::RegCloseKey(platform::RegKey) { return kSuccess; }

}  // namespace msgcheck
