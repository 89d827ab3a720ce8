// Reads the product's install settings from the settings store, the one
// place that knows the keys, their views and how a value is read, and
// composes the message files' paths from them, the one place where those
// paths are put together. Stateless: every read opens its key afresh and
// releases it before returning.
#ifndef TELLAN_SETTINGS_REGSETTINGS_H
#define TELLAN_SETTINGS_REGSETTINGS_H

#include <cstdint>

#include "framework/afx.h"
#include "platform/Services.h"

class CRegSettings {
 public:
  // The reads that belong together, one message box's say, which may all be
  // answered from one reading of the store while this object lives. The
  // Windows registry is read as it stands at each call; the Linux store, a
  // file, is read and parsed once for them instead of once per opened key.
  // Nests; nothing outlives the object.
  class Reads {
   public:
    Reads() : m_registry(platform::GetServices().registry) { m_registry->BeginReads(); }
    ~Reads() { m_registry->EndReads(); }
    Reads(const Reads&) = delete;
    Reads& operator=(const Reads&) = delete;

   private:
    platform::RegistryApi* m_registry;
  };

  // Whether the settings key is read in the 64-bit view: a 32-bit process on
  // 64-bit Windows finds the product's settings there.
  static BOOL SettingsIn64BitView();

  // The product key, opened for reading in the default view (a 32-bit
  // program's own key, even under WOW64); null when it cannot be opened.
  // The caller closes it.
  static platform::RegKey OpenProductKey();

  // The settings key, opened for reading in the 64-bit view when b64BitView
  // is set; null when it cannot be opened. The caller closes it.
  static platform::RegKey OpenKey(BOOL b64BitView);

  // Reads one value of the settings key into pBuffer as a zero-terminated
  // narrow string. A value whose stored size is not strictly below nSize is
  // refused and the buffer is left as it was.
  // The value's type is not examined: installers have written these values
  // in more than one way, and each is read as its bytes.
  BOOL ReadValue(LPCSTR pszName, char* pBuffer, UINT nSize, BOOL b64BitView) const;

  // Reads one DWORD value of the settings key, in the view the settings are
  // in unless told otherwise. Only a value stored as a DWORD (REG_DWORD, four
  // bytes) is taken: any other type or size is refused, and *pValue is left
  // as it was.
  BOOL ReadDWORD(LPCSTR pszName, std::uint32_t* pValue,
                 BOOL b64BitView = SettingsIn64BitView()) const;

  // The diagnostic trail's LogLevel, a DWORD of the settings key read as
  // ReadDWORD reads: 0 logs nothing, 1 the runs that failed, 2 (or more)
  // every run. 1 where the value is absent or not a DWORD.
  std::uint32_t ReadLogLevel() const;

  // The folder of the message files: InstallFolder, one backslash and
  // AppendPath. InstallFolder always comes from the default view of the
  // product key; AppendPath from the settings key in the view given.
  BOOL GetMessageFolder(char* pBuffer, UINT nSize, BOOL b64BitView) const;

  // The message folder, one backslash and XMLNeutralFileName (bNeutral) or
  // XMLFileName, into pPath. FALSE leaves pPath as it was: a part that
  // cannot be read, or a path that would not fit in nSize with its zero.
  BOOL ComposeMessageFilePath(BOOL bNeutral, char* pPath, UINT nSize, BOOL b64BitView) const;
};

#endif
