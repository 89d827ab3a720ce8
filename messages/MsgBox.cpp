/*
 * Shows one message box whose title and text come from a message catalog that is loaded again for
 * every box. Show and ShowWithCode store the key and style in members, and ShowStored then reads
 * the title key and the stored key and hands both texts to the platform's message box service.
 */
#include "messages/MsgBox.h"

#include <cstdio>

#include "messages/CodeFormat.h"
#include "messages/MsgCatalog.h"
#include "platform/Services.h"

namespace {
const char kTitleKey[] = "MsgBoxTitle";
}

CMsgBox::CMsgBox() = default;

CMsgBox::~CMsgBox() { m_strKey.clear(); }

void CMsgBox::Show(LPCSTR pszKey, UINT nStyle) {
  // A null key is stored as an empty key, so a null key never reaches the catalog.
  m_strKey = pszKey != nullptr ? pszKey : "";
  m_nStyle = nStyle;
  Show();
}

void CMsgBox::Show() { ShowStored(nullptr); }

void CMsgBox::ShowWithCode(LPCSTR pszKey, std::int32_t nCode, UINT nStyle) {
  char code[16];
  // Any 32-bit value fits in 11 characters and its terminator.
  (void)std::snprintf(code, sizeof code, "%d", static_cast<int>(nCode));
  m_strKey = pszKey != nullptr ? pszKey : "";
  m_nStyle = nStyle;
  ShowStored(code);
}

void CMsgBox::ShowStored(const char* pszCode) {
  // A fresh catalog for every box: nothing is cached between two boxes.
  CMsgCatalog catalog;
  // A null path makes Load read the message file that the settings name.
  catalog.Load(nullptr);
  CString title = catalog.GetText(kTitleKey);
  // A key with no entry in the catalog gives an empty text, because GetText returns a default
  // CString when Lookup fails.
  CString text = catalog.GetText(m_strKey.c_str());
  if (pszCode != nullptr) text = FormatWithOneString(text, pszCode);
  platform::GetServices().messageBox->MessageBoxA(text.c_str(), title.c_str(), m_nStyle);
}
