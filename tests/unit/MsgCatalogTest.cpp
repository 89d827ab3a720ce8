// The catalog's table of texts and its built-in texts.
#include <gtest/gtest.h>

#include "common/ExpectedRun.h"
#include "messages/MsgCatalog.h"

namespace {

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
  EXPECT_EQ(catalog.GetText("MsgBoxOK"), "OK");
  EXPECT_EQ(catalog.GetText("Extra"), "replaced");

  CString text = "unchanged";
  EXPECT_EQ(catalog.GetBuiltInText("msgboxtitle", text), FALSE);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(catalog.GetBuiltInText(nullptr, text), FALSE);
  EXPECT_EQ(catalog.GetBuiltInText("ErrVSTCreateLib", text), TRUE);
  EXPECT_EQ(text, "An error (%s) has occurred.");
}

}  // namespace
