/*
 * Starts the Windows program under test and watches it until it ends or about a minute of polls
 * has passed. Every start goes through Start, which adds the library's trace file and job folder
 * to the environment. Each poll looks at the dialogs of the program's main thread. A visible one
 * other than the host titled "TELLAN" is recorded once, with its ANSI and wide texts and the trace
 * at that moment, and then closed with OK. Sandbox owns a temporary folder for one scenario and
 * removes it when destroyed.
 */
#include "WineRun.h"
#include "common/ExpectedRun.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace winrun {
namespace {

// The run limit counts poll intervals, not elapsed time, so the time spent enumerating windows
// between waits is not counted against it.
constexpr DWORD kPollMs = 10;
constexpr DWORD kRunLimitMs = 60000;
// GetDlgItemText reads the box's text from the child with this id.
constexpr int kMessageBoxTextId = 0xFFFF;

// The program under test; a Unix path from the build is reached through
// Wine's drive Z:.
std::string ProgramPath() {
  // A build path such as "/src/tellan.exe" becomes "Z:\src\tellan.exe"; a relative or Windows path
  // only has its slashes turned.
  std::string path = TELLAN_EXE;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string Quoted(const std::string& arg) {
  // An empty argument gets quotes, so it still stands as one parameter: "" stays an argument, and
  // "a b" becomes "\"a b\"".
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  return "\"" + arg + "\"";
}

std::string WindowText(HWND hwnd) {
  char buffer[4096];
  // A result of zero, for an empty or failed read, gives an empty string rather than reading the
  // uninitialised buffer.
  int n = ::GetWindowTextA(hwnd, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::wstring WideWindowText(HWND hwnd) {
  wchar_t buffer[4096];
  int n = ::GetWindowTextW(hwnd, buffer, static_cast<int>(sizeof buffer / sizeof buffer[0]));
  return std::wstring(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string ClassName(HWND hwnd) {
  char buffer[256];
  int n = ::GetClassNameA(hwnd, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Collects every window of the dialog class; the caller decides which of them is the host and
// which are boxes.
BOOL CALLBACK CollectDialogs(HWND hwnd, LPARAM lParam) {
  auto* dialogs = reinterpret_cast<std::vector<HWND>*>(lParam);
  if (ClassName(hwnd) == "#32770") dialogs->push_back(hwnd);
  return TRUE;
}

// The box's sign: a visible static icon control that holds an icon.
BOOL CALLBACK FindIcon(HWND child, LPARAM lParam) {
  bool* found = reinterpret_cast<bool*>(lParam);
  LONG style = ::GetWindowLongA(child, GWL_STYLE);
  if (ClassName(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
      ::IsWindowVisible(child)) {
    // A static with the icon style but no icon set returns null and does not count as the box's
    // sign.
    HICON shown = reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
    if (shown != nullptr) *found = true;
  }
  return TRUE;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The block is sorted by name through the map and ends with an extra NUL, so {"A": "1"} becomes
// "A=1\0\0". An override with an empty value removes the variable instead of setting it empty.
std::string EnvironmentBlock(const std::map<std::string, std::string>& overrides) {
  std::map<std::string, std::string> vars;
  char* inherited = ::GetEnvironmentStringsA();
  for (const char* p = inherited; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
    std::string entry = p;
    // The search starts after the first character so that entries whose name begins with '=' keep
    // that sign in their name.
    std::size_t eq = entry.find('=', 1);
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  ::FreeEnvironmentStringsA(inherited);
  for (const auto& kv : overrides) {
    if (kv.second.empty()) {
      vars.erase(kv.first);
    } else {
      vars[kv.first] = kv.second;
    }
  }
  std::string block;
  for (const auto& kv : vars) block += kv.first + "=" + kv.second + '\0';
  block += '\0';
  return block;
}

}  // namespace

Sandbox::Sandbox() {
  char temp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, temp);
  // Numbers sandboxes within the process, e.g. the second one in process 42 is "tellan-wine-42-2"
  // under the temporary folder, which GetTempPathA returns with a trailing backslash.
  static int counter = 0;
  m_dir = std::string(temp) + "tellan-wine-" + std::to_string(::GetCurrentProcessId()) + "-" +
          std::to_string(++counter);
  ::CreateDirectoryA(m_dir.c_str(), nullptr);
}

Sandbox::~Sandbox() {
  // Everything in the folder was made by the test or the run, the library's
  // job folders included. What something still holds stays in Wine's
  // temporary folder.
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_dir, ignored);
}

std::string Sandbox::WriteFile(const std::string& name, const std::string& bytes) const {
  std::string path = Path(name);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string Sandbox::Trace() const { return ReadAll(Path("trace.txt")); }

std::vector<std::string> Sandbox::TraceLines() const { return expected::TraceLinesOf(Trace()); }

void Sandbox::RemoveTrace() const { ::DeleteFileA(Path("trace.txt").c_str()); }

namespace {

std::string ParametersOf(const std::vector<std::string>& args) {
  std::string parameters;
  for (const std::string& arg : args) parameters += (parameters.empty() ? "" : " ") + Quoted(arg);
  return parameters;
}

}  // namespace

RunResult Sandbox::Run(const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env) const {
  return Start(ProgramPath(), ParametersOf(args), env);
}

RunResult Sandbox::RunRaw(const std::string& parameters,
                          const std::map<std::string, std::string>& env) const {
  return Start(ProgramPath(), parameters, env);
}

RunResult Sandbox::RunProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::map<std::string, std::string>& env) const {
  return Start(program, ParametersOf(args), env);
}

RunResult Sandbox::Start(const std::string& program, const std::string& parameters,
                         const std::map<std::string, std::string>& env) const {
  RunResult result;
  // These defaults come first, so a caller's env entry with the same name replaces them, and an
  // empty value removes them.
  std::map<std::string, std::string> settings{{"VSLIB_TRACE", Path("trace.txt")},
                                              {"VSLIB_JOB_DIR", Path("jobs")}};
  for (const auto& kv : env) settings[kv.first] = kv.second;
  std::string block = EnvironmentBlock(settings);

  std::string commandLine = Quoted(program);
  if (!parameters.empty()) commandLine += " " + parameters;

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  // The block is passed as ANSI text, since no Unicode-environment flag is given, and no handles
  // are inherited.
  if (!::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, &block[0],
                        nullptr, &startup, &process)) {
    return result;
  }

  std::set<HWND> dismissed;
  DWORD waited = 0;
  for (;;) {
    // The windows are checked after every wait, including the one that sees the exit, so a box
    // shown just before the end is still recorded.
    DWORD state = ::WaitForSingleObject(process.hProcess, kPollMs);
    // The program's windows are its main thread's: asking for that thread's
    // alone keeps a poll to a few calls, where every window of the session
    // would cost one each (under an emulated CPU, time the program lacks).
    std::vector<HWND> dialogs;
    ::EnumThreadWindows(process.dwThreadId, CollectDialogs, reinterpret_cast<LPARAM>(&dialogs));
    for (HWND dialog : dialogs) {
      std::string title = WindowText(dialog);
      // The host dialog is only noted, never recorded as a box or closed.
      if (title == "TELLAN") {
        result.hostSeen = true;
        if (::IsWindowVisible(dialog)) result.hostEverVisible = true;
        continue;
      }
      // A box already closed with OK may still be visible at the next poll; the set keeps it from
      // being recorded twice.
      if (!::IsWindowVisible(dialog) || dismissed.count(dialog) != 0) continue;
      ShownBox box;
      box.title = title;
      char text[4096];
      UINT n = ::GetDlgItemTextA(dialog, kMessageBoxTextId, text, sizeof text);
      box.text.assign(text, n);
      box.wideTitle = WideWindowText(dialog);
      wchar_t wideText[4096];
      UINT wideLength = ::GetDlgItemTextW(dialog, kMessageBoxTextId, wideText,
                                          static_cast<int>(sizeof wideText / sizeof wideText[0]));
      box.wideText.assign(wideText, wideLength);
      box.hasOwner = ::GetWindow(dialog, GW_OWNER) != nullptr;
      ::EnumChildWindows(dialog, FindIcon, reinterpret_cast<LPARAM>(&box.hasIcon));
      // The trace is read now, so it shows what the library had written when this box appeared.
      box.traceWhenShown = Trace();
      result.boxes.push_back(box);
      dismissed.insert(dialog);
      ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    }
    // A dismissed box's handle may come back for the next box.
    for (auto it = dismissed.begin(); it != dismissed.end();) {
      // A handle whose window is gone leaves the set, so a later box that reuses it is recorded.
      it = ::IsWindow(*it) ? std::next(it) : dismissed.erase(it);
    }
    if (state == WAIT_OBJECT_0) break;
    waited += kPollMs;
    // After the limit, exited stays false and exitCode keeps its default, so the caller sees a run
    // that did not end by itself.
    if (waited > kRunLimitMs) {
      ::TerminateProcess(process.hProcess, 99);
      ::WaitForSingleObject(process.hProcess, INFINITE);
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
      return result;
    }
  }
  result.exited = true;
  ::GetExitCodeProcess(process.hProcess, &result.exitCode);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return result;
}

bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WindowsPathOf(const std::string& unixPath) {
  std::string path = !unixPath.empty() && unixPath[0] == '/' ? "Z:" + unixPath : unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::wstring WideFromUtf8(const std::string& text) {
  // An empty text returns at once, because a zero length makes MultiByteToWideChar fail; the first
  // call below only measures the wide length.
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  std::wstring wide(
      static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
      L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &wide[0], static_cast<int>(wide.size()));
  return wide;
}

}  // namespace winrun
