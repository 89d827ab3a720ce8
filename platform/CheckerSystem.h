// What the translators' checker (msgcheck/) needs of its OS beyond the
// program's own services, one implementation per OS: posix/checker/ and
// win32/, chosen by this folder's CMakeLists.txt (the picture of a box beside
// the desktop box's own code, posix/messagebox/DesktopBoxPicture.cpp). Nothing fakes them: the
// checker is tested as a program.
#ifndef TELLAN_PLATFORM_CHECKERSYSTEM_H
#define TELLAN_PLATFORM_CHECKERSYSTEM_H

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace checker {

// Called first: texts are converted in the user's code set, as the program's.
void PrepareProcess();

// The identifier the program gets for a user of the named locale, whose
// texts are from now on converted as that user's: on Linux a POSIX locale
// name, mapped by the program's own code; on Windows a locale name as
// LocaleNameToLCID takes it. False, with the reason, for a name this machine
// cannot map or use.
bool TakeUpUserLocale(const std::string& name, std::uint32_t* lcid, std::string* problem);

// Texts are from now on converted as for a user of lcid: on Linux in UTF-8,
// the code set of every locale a desktop offers; on Windows in the ANSI code
// page of lcid, in which the program's boxes show a user's texts.
void TakeUpUserLcid(std::uint32_t lcid);

// Whether what WriteOut writes is shown as UTF-8 (a terminal or console that
// takes it); else the human report escapes what is not ASCII.
bool OutputShowsUtf8();

// Whether some Windows locale has the identifier, so that a user can have it.
bool IsAssignedLcid(std::uint32_t lcid);

// The user locales this machine's program knows, with their identifiers: on
// Linux the locale names the program maps, on Windows the system's locales.
struct KnownLocale {
  std::string name;
  std::uint32_t lcid;
};
std::vector<KnownLocale> KnownUserLocales();

// The characters of text that the Windows ANSI code page of lcid lacks, each
// once, and the code page; empty where it has them all or is not known.
std::u16string LackedInAnsiCodePage(std::uint32_t lcid, const std::u16string& text,
                                    unsigned* codePage);

// The bytes of a file in the encoding it declares, as the program's reader
// decodes them (any name the reader takes), as UTF-16; false where the name
// is not known here or a byte is not in the encoding.
bool DecodeBytes(const std::string& encoding, const std::string& bytes, std::u16string* text);

// Whether each character of the named encoding is one byte.
bool IsSingleByteEncoding(const std::string& encoding);

// The LCID of a locale name ("de-DE", "fr_FR", "fr_FR.UTF-8", any letter
// case); 0 for a name no locale has.
std::uint32_t LcidOfLocaleName(const std::string& name);

// The name of the locale of lcid ("de-DE"); empty where none has it.
std::string LocaleNameOfLcid(std::uint32_t lcid);

// Whether a user's locale can have lcid: one of a region, not of a language
// alone ("de", 0x0007) or a script ("zh-Hant"), which no user has.
bool IsUserLcid(std::uint32_t lcid);

// The code set a user's texts are converted in where it is not Unicode
// (Linux with --locale de_DE.ISO-8859-1); empty where every character
// converts, or the Windows ANSI code page decides (LackedInAnsiCodePage).
std::string UserCodeSet();

// A narrow text of the catalog (the code set of the user's locale) as UTF-8.
std::string Utf8FromNarrow(const std::string& text);

// A path as the program's reader opens it on this OS.
std::string LocalPath(const std::string& path);

// How a report names the view of the settings store a key is read in, after
// the key: the program's own view by default, the 64-bit one when
// sixtyFourBitView is set. Linux has one store without views.
std::string SettingsViewText(bool sixtyFourBitView);

// Standard input copied into a new file of its own, whose path is given;
// false when it cannot be. The caller removes the file.
bool SaveStandardInput(std::string* path);

// The picture of a message box as the program shows it on this desktop,
// written as a PNG file, and the characters of its texts that no font of the
// box draws (each would show as an empty box).
struct BoxPicture {
  enum class Outcome {
    kWritten,
    kNoDisplay,    // no display is set, or the toolkit cannot open it
    kNotWritten,   // the box was drawn but the file cannot be written
    kUnsupported,  // this OS draws no pictures (Windows)
  };
  Outcome outcome = Outcome::kUnsupported;
  // UTF-8, each character once; a count above their number means glyphs the
  // box's layout lacks that no single character shows alone.
  std::string textUnknown;
  unsigned textUnknownCount = 0;
  std::string captionUnknown;
  unsigned captionUnknownCount = 0;
};
// text and caption are narrow, in the code set texts are converted to; what
// the toolkit writes itself (the buttons) is in the language of a user of
// lcid where this machine has a locale for it.
BoxPicture PictureOfBox(const std::string& text, const std::string& caption, unsigned style,
                        std::uint32_t lcid, const std::string& pngPath);

// Writes a report to standard output as it is: UTF-8.
void WriteOut(const std::string& text);

}  // namespace checker
}  // namespace platform

#endif
