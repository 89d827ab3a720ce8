// The catalog's table of texts and its built-in texts.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

#include "common/ExpectedRun.h"
#include "messages/BuiltInMessages.h"
#include "messages/MsgCatalog.h"
#include "platform/Services.h"

namespace {

// Looking up a missing key gives empty text and FALSE. FillFromBuiltIn then overwrites built-in
// keys, such as MsgBoxTitle set here to Other. Keys outside the built-in table keep their last
// SetText value.
TEST(MsgCatalog, LookupFillAndBuiltInTexts) {
  CMsgCatalog catalog;
  EXPECT_EQ(catalog.GetText("MsgBoxTitle"), "");
  CString looked;
  EXPECT_EQ(catalog.Lookup("MsgBoxTitle", looked), FALSE);  // a look-up inserts nothing

  catalog.SetText("MsgBoxTitle", "Other");
  catalog.SetText("Extra", "kept");
  catalog.SetText("Extra", "replaced");
  EXPECT_EQ(catalog.FillFromBuiltIn(), TRUE);
  EXPECT_EQ(catalog.GetText("MsgBoxTitle"), expected::kTitle);
  EXPECT_EQ(catalog.GetText("MsgBoxOK"), expected::kOk);
  EXPECT_EQ(catalog.GetText("Extra"), "replaced");

  CString text = "unchanged";
  // Matching is case-sensitive, and a failed call leaves the output string as it was.
  EXPECT_EQ(catalog.GetBuiltInText("msgboxtitle", text), FALSE);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(catalog.GetBuiltInText(nullptr, text), FALSE);
  EXPECT_EQ(catalog.GetBuiltInText("ErrVSTCreateLib", text), TRUE);
  EXPECT_EQ(text, expected::kCreateLib);
}

// The program's table and string table against the texts written down apart
// from them: a typo in either shows here.
TEST(MsgCatalog, BuiltInTableIsTheExpectedOne) {
  std::size_t row = 0;
  ForEachBuiltInMessage([&row](const BuiltInMessage& message) {
    // Stops before indexing past the fixture when the program's table has more rows; the count
    // check after the walk catches a table with fewer.
    ASSERT_LT(row, std::size(fixture::kBuiltInMessages)) << message.key;
    const fixture::BuiltInMessageRow& expectedRow = fixture::kBuiltInMessages[row++];
    EXPECT_STREQ(message.key, expectedRow.key);
    EXPECT_EQ(message.stringId, expectedRow.stringId) << message.key;
    EXPECT_EQ(platform::LoadStringA(static_cast<unsigned>(message.stringId)), expectedRow.text)
        << message.key;
    CString text;
    // A fresh catalog that was never filled still answers built-in texts directly.
    EXPECT_EQ(CMsgCatalog().GetBuiltInText(expectedRow.key, text), TRUE) << expectedRow.key;
    EXPECT_EQ(text, expectedRow.text);
  });
  EXPECT_EQ(row, std::size(fixture::kBuiltInMessages));
}

}  // namespace
