// The host dialog on real windows: created from template 102, ended during
// its initialisation, and never visible, whatever asks to show it; its
// painting while minimised and its drag icon, through the window host's own
// routing of the messages, with the user32 calls the handlers make answered
// by stand-ins.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/TELLANDlg.h"
#include "res/resource.h"

namespace {

// Tries to show the dialog twice inside its initialisation and records whether it became visible
// and what its title was. It then ends, stays open or throws as chosen.
class ShowingDialog : public CTELLANDlg {
 public:
  enum class End { WithCode, Never, ByThrowing };
  explicit ShowingDialog(End end) : m_end(end) {}

  BOOL OnInitDialog() override {
    initialised = true;
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    visibleDuringInit = ::IsWindowVisible(m_hWnd) != FALSE;
    char title[32] = {};
    ::GetWindowTextA(m_hWnd, title, sizeof title);
    windowTitle = title;
    if (m_end == End::ByThrowing) throw std::runtime_error("escapes the initialisation");
    if (m_end == End::WithCode) EndDialog(7);
    return FALSE;
  }

  bool initialised = false;
  // This starts true, so a dialog whose OnInitDialog never ran cannot pass the check that it was
  // never visible.
  bool visibleDuringInit = true;
  std::string windowTitle;

 private:
  End m_end;
};

// Each way out of the initialisation has its own DoModal result: 7 from EndDialog(7), -1 when
// nothing ends it, 0 when it throws. In every case the window is gone afterwards, since m_hWnd is
// null.
TEST(WindowHost, TheHostDialogEndsInItsInitialisationAndIsNeverShown) {
  struct Case {
    const char* name;
    ShowingDialog::End end;
    INT_PTR result;
  };
  const Case cases[] = {{"EndDialog(7) in OnInitDialog", ShowingDialog::End::WithCode, 7},
                        {"OnInitDialog never ends it", ShowingDialog::End::Never, -1},
                        {"OnInitDialog throws", ShowingDialog::End::ByThrowing, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowingDialog dialog(c.end);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_TRUE(dialog.initialised);
    EXPECT_FALSE(dialog.visibleDuringInit);
    EXPECT_EQ(dialog.windowTitle, "TELLAN");
    EXPECT_EQ(dialog.m_hWnd, nullptr);
  }
}

TEST(WindowHost, TheApplicationIconComesFromTheResources) {
  EXPECT_NE(AfxLoadIcon(IDR_MAINFRAME), nullptr);
  // No icon resource exists under id 1, so a wrong id gives null rather than some other icon.
  EXPECT_EQ(AfxLoadIcon(1), nullptr);
}

// Replaces, for the life of the object, the address in this program's import
// table through which it calls one function of a DLL: the window host's
// calls on user32 answered by a stand-in.
class ImportPatch {
 public:
  // Walks from the DOS header's e_lfanew to the NT headers and then to the import descriptors,
  // ending at the one whose Name is 0. It matches the DLL name without regard to case. If no
  // import matches, m_slot stays null and Patched() reports false.
  ImportPatch(const char* dll, const char* function, void* replacement) {
    BYTE* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
      if (::lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
      // The name table and the address table run in step: entry i of one names the function whose
      // address sits in entry i of the other.
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        // An import by ordinal carries no name to compare, so it is skipped.
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
        m_slot = &slots->u1.Function;
        m_original = *m_slot;
        Write(reinterpret_cast<decltype(m_original)>(replacement));
        return;
      }
    }
  }
  // Only a slot that was found is written back, restoring the saved address.
  ~ImportPatch() {
    if (m_slot != nullptr) Write(m_original);
  }
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;

  bool Patched() const { return m_slot != nullptr; }
  template <typename Function>
  Function Original() const {
    return reinterpret_cast<Function>(m_original);
  }

 private:
  // The import table may be read-only once loaded. The slot is made writable for the one write,
  // and then its old protection is restored.
  void Write(decltype(IMAGE_THUNK_DATA().u1.Function) value) {
    DWORD protection = 0;
    ::VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &protection);
    *m_slot = value;
    ::VirtualProtect(m_slot, sizeof *m_slot, protection, &protection);
  }

  decltype(IMAGE_THUNK_DATA().u1.Function)* m_slot = nullptr;
  decltype(IMAGE_THUNK_DATA().u1.Function) m_original = 0;
};

// What the stand-ins answer and what they saw.
struct HostCalls {
  BOOL iconic = FALSE;
  RECT client = {};
  int cxIcon = 0;
  int cyIcon = 0;
  std::vector<std::string> calls;
  HDC eraseDc = nullptr;
  LPARAM eraseLParam = -1;
  HDC drawDc = nullptr;
  int x = 0;
  int y = 0;
  HICON drawn = nullptr;
};
// The replacements are plain functions with no context of their own, so they reach the test's
// state through these. g_host is set only while the test's two messages are being sent.
HostCalls* g_host = nullptr;
const ImportPatch* g_sendMessage = nullptr;
const ImportPatch* g_systemMetrics = nullptr;

BOOL WINAPI StandInIsIconic(HWND) {
  g_host->calls.push_back("IsIconic");
  return g_host->iconic;
}
BOOL WINAPI StandInGetClientRect(HWND, LPRECT rect) {
  g_host->calls.push_back("GetClientRect");
  *rect = g_host->client;
  return TRUE;
}
// Only the icon size is answered here; every other metric goes to the real function.
int WINAPI StandInGetSystemMetrics(int index) {
  if (index == SM_CXICON) return g_host->cxIcon;
  if (index == SM_CYICON) return g_host->cyIcon;
  return g_systemMetrics->Original<int(WINAPI*)(int)>()(index);
}
// Only WM_ICONERASEBKGND is kept and recorded. The test's own WM_PAINT and WM_QUERYDRAGICON also
// pass through this replacement, since they are sent through the same import, and they reach the
// real SendMessageA.
LRESULT WINAPI StandInSendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ICONERASEBKGND) {
    g_host->calls.push_back("WM_ICONERASEBKGND");
    g_host->eraseDc = reinterpret_cast<HDC>(wParam);
    g_host->eraseLParam = lParam;
    return 0;
  }
  return g_sendMessage->Original<LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM)>()(window, message,
                                                                                 wParam, lParam);
}
BOOL WINAPI StandInDrawIcon(HDC dc, int x, int y, HICON icon) {
  g_host->calls.push_back("DrawIcon");
  g_host->drawDc = dc;
  g_host->x = x;
  g_host->y = y;
  g_host->drawn = icon;
  return TRUE;
}

// The host dialog, not ended in its initialisation until the test has sent
// its messages there, through the window host's own routing.
class PaintedDialog : public CTELLANDlg {
 public:
  explicit PaintedDialog(HostCalls& host) : m_host(host) {}

  // The patches live only inside this block and are undone before EndDialog. The messages are sent
  // while the window exists, and the dialog's own message routing delivers them to its handlers.
  BOOL OnInitDialog() override {
    {
      ImportPatch isIconic("user32.dll", "IsIconic", reinterpret_cast<void*>(StandInIsIconic));
      ImportPatch clientRect("user32.dll", "GetClientRect",
                             reinterpret_cast<void*>(StandInGetClientRect));
      ImportPatch metrics("user32.dll", "GetSystemMetrics",
                          reinterpret_cast<void*>(StandInGetSystemMetrics));
      ImportPatch send("user32.dll", "SendMessageA", reinterpret_cast<void*>(StandInSendMessageA));
      ImportPatch draw("user32.dll", "DrawIcon", reinterpret_cast<void*>(StandInDrawIcon));
      // Unless all five imports were found, no message is sent, and the test's assertion on
      // patched reports it.
      patched = isIconic.Patched() && clientRect.Patched() && metrics.Patched() && send.Patched() &&
                draw.Patched();
      if (patched) {
        g_host = &m_host;
        g_sendMessage = &send;
        g_systemMetrics = &metrics;
        ::SendMessageA(m_hWnd, WM_PAINT, 0, 0);
        // WM_QUERYDRAGICON answers with the icon handle, carried in the LRESULT.
        dragIcon = reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_QUERYDRAGICON, 0, 0));
        g_host = nullptr;
      }
    }
    EndDialog(0);
    return FALSE;
  }

  bool patched = false;
  HICON dragIcon = nullptr;

 private:
  HostCalls& m_host;
};

struct PaintCase {
  const char* name;
  BOOL iconic;
  RECT client;
  int cxIcon;
  int cyIcon;
  int x;  // where the icon is drawn
  int y;
};

// Minimised, the icon is drawn centred on the client area after the
// background was erased with the paint DC; halves truncate toward zero, so a
// client area smaller than the icon puts it at -15, not -16. Otherwise the
// dialog's own painting runs and nothing of that happens.
TEST(WindowHost, OnPaintDrawsTheIconCentredOnlyWhileMinimised) {
  // The expected positions fit (width - icon + 1) / 2 with truncation. For example, 45 wide with a
  // 32 icon gives 14 / 2 = 7, and 20 high with a 16 icon gives 5 / 2 = 2. The rectangle {5, 7, 50,
  // 40} is 45 by 33, giving 7 and 1. A client area of 0 gives -31 / 2 = -15.
  const PaintCase cases[] = {
      {"minimised, 48 x 48", TRUE, {0, 0, 48, 48}, 32, 32, 8, 8},
      {"minimised, odd sizes", TRUE, {0, 0, 45, 20}, 32, 16, 7, 2},
      {"minimised, the rectangle's width and height count", TRUE, {5, 7, 50, 40}, 32, 32, 7, 1},
      {"minimised to no client area", TRUE, {0, 0, 0, 0}, 32, 32, -15, -15},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostCalls host;
    host.iconic = c.iconic;
    host.client = c.client;
    host.cxIcon = c.cxIcon;
    host.cyIcon = c.cyIcon;
    PaintedDialog dialog(host);
    dialog.DoModal();
    ASSERT_TRUE(dialog.patched) << "a user32 import of the test program was not found";
    // The order matters: the background is erased before the client size is read and the icon
    // drawn.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"IsIconic", "WM_ICONERASEBKGND",
                                                    "GetClientRect", "DrawIcon"}));
    EXPECT_NE(host.eraseDc, nullptr);
    EXPECT_EQ(host.drawDc, host.eraseDc);
    EXPECT_EQ(host.eraseLParam, 0);
    EXPECT_EQ(host.x, c.x);
    EXPECT_EQ(host.y, c.y);
    EXPECT_NE(host.drawn, nullptr);
    // The icon drawn is the one the dialog holds, not just any non-null handle.
    EXPECT_EQ(host.drawn, dialog.m_hIcon);
  }
}

TEST(WindowHost, OnPaintOfAWindowThatIsNotMinimisedIsTheDialogsOwn) {
  HostCalls host;
  host.iconic = FALSE;
  host.client = {0, 0, 48, 48};
  host.cxIcon = 32;
  host.cyIcon = 32;
  PaintedDialog dialog(host);
  dialog.DoModal();
  ASSERT_TRUE(dialog.patched);
  // Not minimised, nothing is erased or drawn through the replacements; only the IsIconic question
  // is recorded.
  EXPECT_EQ(host.calls, std::vector<std::string>{"IsIconic"});
}

TEST(WindowHost, TheDragIconIsTheApplicationIcon) {
  HostCalls host;
  PaintedDialog dialog(host);
  dialog.DoModal();
  ASSERT_TRUE(dialog.patched);
  EXPECT_NE(dialog.dragIcon, nullptr);
  // The drag icon must be both the dialog's m_hIcon and the icon loaded from IDR_MAINFRAME.
  EXPECT_EQ(dialog.dragIcon, dialog.m_hIcon);
  EXPECT_EQ(dialog.dragIcon, AfxLoadIcon(IDR_MAINFRAME));
}

}  // namespace
