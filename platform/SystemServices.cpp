// The table of services in use starts out with the operating system's own:
// the seam (Services.h) knows only the interfaces, and this file, beside the
// implementations, puts them in.
#include "platform/SystemServices.h"

namespace platform {

Services& GetServices() {
  static SystemMessageBox messageBox;
  static SystemFiles files;
  static SystemRegistry registry;
  static SystemProcess process;
  static SystemLocale locale;
  static SystemXmlParser xml;
  static SystemEventLog eventLog;
  static Services services{&messageBox, &files, &registry, &process, &locale, &xml, &eventLog};
  return services;
}

}  // namespace platform
