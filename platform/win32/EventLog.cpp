// The diagnostic log on Windows: the Application event log, under the event
// source "TELLAN" that the installer registers with this program as its
// message file.
#include <windows.h>

#include <string>

#include "platform/SystemServices.h"

namespace platform {

bool SystemEventLog::WriteEntry(Type type, std::uint32_t eventId, const std::string& text) {
  // The text holds paths as the program got them: in the process's code page.
  int needed = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (needed <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  if (::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], needed) != needed) return false;
  WORD eventType = EVENTLOG_INFORMATION_TYPE;
  if (type == Type::kError) eventType = EVENTLOG_ERROR_TYPE;
  if (type == Type::kWarning) eventType = EVENTLOG_WARNING_TYPE;
  HANDLE source = ::RegisterEventSourceW(nullptr, L"TELLAN");
  if (source == nullptr) return false;
  LPCWSTR strings[1] = {wide.c_str()};
  const BOOL written =
      ::ReportEventW(source, eventType, 0, eventId, nullptr, 1, 0, strings, nullptr);
  (void)::DeregisterEventSource(source);
  return written != FALSE;
}

}  // namespace platform
