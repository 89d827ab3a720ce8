// The WOW64 test of the real Windows code: IsWow64Process looked up at run
// time, and every way of not getting an answer counting as no WOW64.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/SystemServices.h"
#include "platform/win32/Wow64.h"

namespace {

int g_calls = 0;
HANDLE g_process = nullptr;

// Stand-ins for IsWow64Process: what it reports and whether the call fails.
// A failing call may still have written TRUE: that must not count.
BOOL WINAPI FailsAfterWritingTrue(HANDLE process, PBOOL wow64) {
  ++g_calls;
  g_process = process;
  *wow64 = TRUE;
  ::SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}
BOOL WINAPI AnswersTrue(HANDLE process, PBOOL wow64) {
  ++g_calls;
  g_process = process;
  *wow64 = TRUE;
  return TRUE;
}
BOOL WINAPI AnswersFalse(HANDLE process, PBOOL wow64) {
  ++g_calls;
  g_process = process;
  *wow64 = FALSE;
  return TRUE;
}

TEST(Wow64, OnlyASuccessfulCallAnsweringTrueMeansWow64) {
  struct Case {
    const char* name;
    platform::IsWow64ProcessFn function;
    bool wow64;
    int calls;
  };
  const Case cases[] = {
      {"no function in kernel32", nullptr, false, 0},
      {"the call fails", FailsAfterWritingTrue, false, 1},
      {"the call answers FALSE", AnswersFalse, false, 1},
      {"the call answers TRUE", AnswersTrue, true, 1},
  };
  const HANDLE process = ::GetCurrentProcess();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_calls = 0;
    g_process = nullptr;
    EXPECT_EQ(platform::RunsUnderWow64(c.function, process), c.wow64);
    EXPECT_EQ(g_calls, c.calls);
    if (c.calls != 0) {
      EXPECT_EQ(g_process, process);
    }
  }
}

TEST(Wow64, TheLookUpFindsNothingWhereTheModuleOrTheFunctionIsMissing) {
  EXPECT_EQ(platform::LookUpIsWow64Process(nullptr), nullptr);
  // A module without the function, as kernel32 is before WOW64.
  HMODULE withoutIt = ::GetModuleHandleA(nullptr);
  ASSERT_NE(withoutIt, nullptr);
  EXPECT_EQ(platform::LookUpIsWow64Process(withoutIt), nullptr);
  EXPECT_NE(platform::LookUpIsWow64Process(::GetModuleHandleA("kernel32")), nullptr);
}

// The real answer beside one that does not come from IsWow64Process: a
// process under WOW64 sees another processor architecture than the system's.
TEST(Wow64, TheSystemAnswerMatchesTheNativeArchitecture) {
  SYSTEM_INFO own = {};
  SYSTEM_INFO native = {};
  ::GetSystemInfo(&own);
  ::GetNativeSystemInfo(&native);
  const bool emulated = own.wProcessorArchitecture != native.wProcessorArchitecture;
  platform::SystemProcess process;
  EXPECT_EQ(process.RunsUnderWow64(), emulated);
  // The Windows tests run the 32-bit programs in a 64-bit prefix.
  EXPECT_EQ(emulated, sizeof(void*) == 4);
}

}  // namespace
