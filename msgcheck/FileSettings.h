// A settings store that names the files given on the command line, so that
// the catalog composes their paths as it composes the installed ones.
#ifndef TELLAN_MSGCHECK_FILESETTINGS_H
#define TELLAN_MSGCHECK_FILESETTINGS_H

#include <map>
#include <string>

#include "platform/Services.h"

namespace msgcheck {

class FileSettings : public platform::RegistryApi {
 public:
  // An empty neutralPath names no neutral message file.
  explicit FileSettings(const std::string& neutralPath);

  long RegOpenKeyExA(const char* subKey, std::uint32_t options, std::uint32_t access,
                     platform::RegKey* result) override;
  long RegQueryValueExA(platform::RegKey key, const char* valueName, std::uint32_t* type,
                        unsigned char* data, std::uint32_t* size) override;
  long RegCloseKey(platform::RegKey key) override;

 private:
  std::map<std::string, std::string> m_values;
};

}  // namespace msgcheck

#endif
