// The diagnostic log on Linux: syslog, which the journal reads.
#include <syslog.h>

#include <string>

#include "platform/SystemServices.h"

namespace platform {

bool SystemEventLog::WriteEntry(Type type, std::uint32_t eventId, const std::string& text) {
  int priority = LOG_INFO;
  if (type == Type::kError) priority = LOG_ERR;
  if (type == Type::kWarning) priority = LOG_WARNING;
  // A syslog message is one line: the text's lines are joined.
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      line += "; ";
    } else {
      line.push_back(c);
    }
  }
  // No LOG_CONS: a log that cannot be written is not the console's to show.
  // syslog tells nobody whether the message arrived.
  openlog("tellan", LOG_PID, LOG_USER);
  syslog(priority, "event %u: %s", static_cast<unsigned>(eventId), line.c_str());
  closelog();
  return true;
}

}  // namespace platform
