// Message requests: CMsgBox with the built-in texts.
#include <gtest/gtest.h>

#include "common/ExpectedRun.h"
#include "fakes/FakeSettings.h"
#include "fakes/Fakes.h"
#include "messages/MsgBox.h"
#include "platform/Services.h"
#include "res/resource.h"

namespace {

class MsgBoxTest : public ::testing::Test {
 protected:
  // Records every message box shown, in call order, with its caption, text and style; the tests
  // read them back from messageBox.boxes.
  fakes::FakeEnvironment env;
  fakes::FakeSettings settings;
};

// Known keys, an unknown key and a null key each still show exactly one box: the caption is the
// built-in title every time, the style passes through unchanged, and a key with no match gets
// empty text.
TEST_F(MsgBoxTest, ShowUsesBuiltInTitleTextAndStyleWithNoFormatting) {
  CMsgBox box;
  box.Show("ErrVSTNoSupportFile", MB_ICONERROR | MB_OK);
  box.Show("ErrVSTCreateLib", MB_ICONEXCLAMATION | MB_OK);
  box.Show("NotAKey", MB_ICONERROR | MB_OK);
  box.Show(nullptr, MB_ICONERROR | MB_OK);
  ASSERT_EQ(env.messageBox.boxes.size(), 4u);
  for (const auto& shown : env.messageBox.boxes)
    EXPECT_EQ(shown.caption, expected::kTitle) << shown.text;
  EXPECT_EQ(env.messageBox.boxes[0].text, platform::LoadStringA(IDS_MSG_NO_SUPPORT_FILE));
  // The built-in text keeps its embedded newline, so no formatting pass rewrites or strips it on
  // the way to the box.
  EXPECT_NE(env.messageBox.boxes[0].text.find("large.\nThe aspect"), std::string::npos);
  EXPECT_EQ(env.messageBox.boxes[0].style, static_cast<unsigned>(MB_ICONERROR | MB_OK));
  EXPECT_EQ(env.messageBox.boxes[1].text, expected::kCreateLib);
  EXPECT_EQ(env.messageBox.boxes[1].style, static_cast<unsigned>(MB_ICONEXCLAMATION | MB_OK));
  EXPECT_EQ(env.messageBox.boxes[2].text, "");
  EXPECT_EQ(env.messageBox.boxes[3].text, "");
}

// Covers a negative code, a zero code, and a key whose text has no place for a code, so its box
// shows the loaded string unchanged.
TEST_F(MsgBoxTest, ShowWithCodeWritesTheSignedDecimalCode) {
  CMsgBox box;
  box.ShowWithCode("ErrVSTCreateLib", -5, MB_ICONERROR | MB_OK);
  box.ShowWithCode("ErrVSTCreateLib", 0, MB_ICONERROR | MB_OK);
  box.ShowWithCode("ErrVSTNoSupportFile", 42, MB_ICONERROR | MB_OK);
  ASSERT_EQ(env.messageBox.boxes.size(), 3u);
  EXPECT_EQ(env.messageBox.boxes[0].text, expected::BuiltInCreateLibText(-5));
  EXPECT_EQ(env.messageBox.boxes[1].text, expected::BuiltInCreateLibText(0));
  EXPECT_EQ(env.messageBox.boxes[2].text, platform::LoadStringA(IDS_MSG_NO_SUPPORT_FILE));
}

}  // namespace
