// Texts for a user whose locale has no ANSI code page (Hindi, Georgian,
// Armenian: Windows answers 0) are made and shown in UTF-8; every other
// locale keeps the thread's code page. Wine gives such locales a code page,
// so the locale service is faked to answer 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "fakes/FakeSettings.h"
#include "platform/CheckerSystem.h"
#include "platform/Services.h"
#include "platform/win32/TextCodePage.h"

namespace {

// "हिन्दी ქართ" in UTF-16 and in UTF-8.
const char16_t kText[] = u"\u0939\u093F\u0928\u094D\u0926\u0940 \u10E5\u10D0\u10E0\u10D7";
const char kTextUtf8[] =
    "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80 "
    "\xE1\x83\xA5\xE1\x83\x90\xE1\x83\xA0\xE1\x83\x97";

std::string InThreadCodePage(const std::u16string& text) {
  char narrow[256];
  const int length =
      ::WideCharToMultiByte(CP_THREAD_ACP, 0, reinterpret_cast<const wchar_t*>(text.c_str()),
                            static_cast<int>(text.size()), narrow, sizeof narrow, nullptr, nullptr);
  return std::string(narrow, static_cast<std::size_t>(length > 0 ? length : 0));
}

TEST(TextCodePage, ALocaleWithoutAnAnsiCodePageGetsUtf8BothWays) {
  fakes::FakeSettings settings;
  settings.locale.ansiCodePage = 0;
  EXPECT_EQ(platform::TextCodePage(), static_cast<UINT>(CP_UTF8));
  const std::string narrow = platform::NarrowFromWide(kText);
  EXPECT_EQ(narrow, kTextUtf8);
  std::wstring shown;
  ASSERT_TRUE(platform::WideFromText(narrow.c_str(), &shown));
  EXPECT_EQ(shown, reinterpret_cast<const wchar_t*>(kText));
  // The checker's preview: the same UTF-8, and nothing lacked.
  EXPECT_EQ(platform::checker::Utf8FromNarrow(narrow), kTextUtf8);
  unsigned codePage = 1;
  EXPECT_TRUE(platform::checker::LackedInAnsiCodePage(0x0439, kText, &codePage).empty());
  EXPECT_EQ(codePage, 0u);
}

TEST(TextCodePage, ALocaleWithAnAnsiCodePageKeepsTheThreadsCodePage) {
  fakes::FakeSettings settings;
  settings.locale.ansiCodePage = 1252;
  EXPECT_EQ(platform::TextCodePage(), static_cast<UINT>(CP_THREAD_ACP));
  const std::u16string text = std::u16string(u"Caf\u00E9 ") + kText;
  EXPECT_EQ(platform::NarrowFromWide(text), InThreadCodePage(text));
  std::wstring shown;
  ASSERT_TRUE(platform::WideFromText("abc", &shown));
  EXPECT_EQ(shown, L"abc");
}

}  // namespace
