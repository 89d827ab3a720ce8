// From the DOM's UTF-16 to the narrow code sets of the process's locale. Only
// ICU's header-only UTF-16 macros are used here: the program itself does not
// load ICU.
#ifndef TELLAN_PLATFORM_POSIX_LOCALE_LOCALETEXT_H
#define TELLAN_PLATFORM_POSIX_LOCALE_LOCALETEXT_H

#include "platform/Private.h"

#include <iconv.h>

#include <cstddef>
#include <string>

namespace platform {

// Encodes characters one at a time in an iconv code set. Each character stands
// alone, with no shift state carried over to the next, so that encoded
// characters can be mixed with bytes written as they are. The code set is
// opened at the first character: most texts never need it.
class CodeSetEncoder {
 public:
  explicit CodeSetEncoder(const char* codeSet) : m_codeSet(codeSet != nullptr ? codeSet : "") {}
  ~CodeSetEncoder();
  CodeSetEncoder(const CodeSetEncoder&) = delete;
  CodeSetEncoder& operator=(const CodeSetEncoder&) = delete;

  // Appends c and returns true; false, with nothing appended, when the code
  // set is unknown or cannot hold c exactly.
  bool Append(char32_t c, std::string* out);

 private:
  std::string m_codeSet;
  bool m_opened = false;
  // iconv's own "no descriptor" value.
  iconv_t m_cd = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
};

// UTF-16 in the named iconv code set. Every character that the code set
// cannot hold becomes one '?', a surrogate pair and a lone surrogate alike;
// an unknown code set keeps ASCII and turns everything else into '?'.
std::string NarrowInCodeSet(const std::u16string& text, const char* codeSet);

}  // namespace platform

#endif
