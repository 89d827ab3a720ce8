/*
 * Draws one PNG per shown key for each culture of the message file whose LCID is new, using the
 * platform's box drawer, and turns the characters the drawer could not draw into glyph-missing
 * findings. RenderBoxes first makes the folder. For each culture it then switches the user LCID,
 * asks CheckBox which texts such a user gets, and draws each shown key's text under the title
 * key's text. The first outcome that is unsupported, has no display or is not written ends the run
 * with a problem text. Pictures and findings gathered before that point are kept. PictureName
 * builds each picture's file name.
 */
#include "msgcheck/Render.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "framework/afx.h"
#include "messages/CodeFormat.h"
#include "msgcheck/BoxCheck.h"
#include "platform/CheckerSystem.h"

namespace msgcheck {
namespace {

// The title key is never drawn as a picture of its own: its text becomes every box's caption, and
// its glyphs are checked once per culture.
const char kTitleKey[] = "MsgBoxTitle";
// The style of every box the program shows.
constexpr unsigned kBoxStyle = MB_ICONERROR | MB_OK;
// ErrVSTCreateLib is drawn with a code, as the JSON report's createLibShown.
const char kPictureCode[] = "-5";
// The finding code for undrawable characters; its severity is looked up in FindingKinds like that
// of any other code.
const char kGlyphMissing[] = "glyph-missing";

// Linear search of the finding kinds by code.
Severity SeverityOfCode(const std::string& code) {
  for (const FindingKind& kind : FindingKinds()) {
    if (code == kind.code) return kind.severity;
  }
  // A code that no finding kind carries counts as an error.
  return Severity::kError;
}

// Where the text of key comes from for this box: the culture's message when
// the culture drawn gives it, else the culture's start tag.
Position PlaceOf(const CultureCheck& culture, bool ownCulture, const BoxCheck& box,
                 const std::string& key) {
  // The culture's start tag is the default place. It is replaced only when the box really took
  // this key's text from the very culture being drawn.
  Position place = culture.position;
  auto origin = box.origins.find(key);
  // A text taken from another file's culture or from the built-in texts has no message in this
  // culture, so the start tag stands.
  if (!ownCulture || origin == box.origins.end() ||
      origin->second != CMsgCatalogReport::Origin::kCulture)
    return place;
  for (const MessageCheck& message : culture.messages) {
    // The loop does not stop at the first match, so the last message with this key and a known
    // line wins; a line of 0 gives no place to point at.
    if (message.key == key && message.position.line > 0) place = message.position;
  }
  return place;
}

// The drawer's undrawable characters are quoted when it gave them; otherwise only their count is
// given, for example an empty string with count 3 gives "3 characters".
std::string Unknown(const std::string& characters, unsigned count) {
  if (!characters.empty()) return "\"" + characters + "\"";
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

}  // namespace

std::string PictureName(std::uint32_t lcid, const std::string& key) {
  char digits[16];
  (void)std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(lcid));
  return std::string(digits) + "-" + key + ".png";
}

Rendering RenderBoxes(const std::string& dir, const FileCheck& message,
                      const std::string& messagePath, const std::string& neutralPath) {
  Rendering rendering;
  std::error_code error;
  // The error is returned through error_code rather than thrown; a folder that already exists is
  // not an error.
  std::filesystem::create_directories(std::filesystem::u8path(dir), error);
  if (error) {
    rendering.problem = "the folder " + dir + " cannot be made: " + error.message();
    return rendering;
  }
  std::set<std::uint32_t> drawn;
  for (const CultureCheck& culture : message.cultures) {
    // insert returns false for an LCID already in the set, so a later culture with that LCID is
    // skipped and each LCID is drawn at most once.
    if (!drawn.insert(culture.lcid).second) continue;
    // Texts as a desktop user's, whatever the checker's own locale.
    platform::checker::TakeUpUserLcid(culture.lcid);
    // Which culture, and which text for each key, a user of this LCID gets from the two files.
    const BoxCheck box = CheckBox(messagePath, neutralPath, culture.lcid);
    // True only when the chosen culture is this exact culture of the message file. PlaceOf needs
    // this before it points a finding at a message's own line.
    const bool ownCulture =
        box.cultureChosen && box.culturePath == messagePath && box.cultureIndex == culture.index;
    // Every box of a culture carries the same title, so caption glyphs are reported only from the
    // culture's first drawn key.
    bool titleChecked = false;
    for (const std::string& key : BuiltInKeys()) {
      if (!IsShownKey(key) || key == kTitleKey) continue;
      // at() throws if CheckBox returned no text for a built-in key.
      std::string text = box.texts.at(key);
      // This key's single string parameter is filled with kPictureCode, so the picture shows the
      // text as it looks with a code.
      if (key == "ErrVSTCreateLib") text = FormatWithOneString(text, kPictureCode);
      Picture picture{culture.index, culture.lcid, key,
                      (std::filesystem::u8path(dir) / PictureName(culture.lcid, key)).u8string()};
      const platform::checker::BoxPicture drawnBox = platform::checker::PictureOfBox(
          text, box.texts.at(kTitleKey), kBoxStyle, culture.lcid, picture.path);
      using Outcome = platform::checker::BoxPicture::Outcome;
      // Each failed outcome ends the run at once; pictures and findings already pushed stay in the
      // result.
      if (drawnBox.outcome == Outcome::kUnsupported) {
        rendering.problem = "--render draws the Linux program's desktop box: Linux only";
        return rendering;
      }
      if (drawnBox.outcome == Outcome::kNoDisplay) {
        rendering.noDisplay = true;
        rendering.problem =
            "--render needs a display (X11 or Wayland; xvfb-run in CI): none is set or it "
            "cannot be opened";
        return rendering;
      }
      if (drawnBox.outcome == Outcome::kNotWritten) {
        rendering.problem = "the picture " + picture.path + " cannot be written";
        return rendering;
      }
      // A picture is recorded only after the drawer reports it written.
      rendering.pictures.push_back(picture);
      // The lambda captures culture, box and ownCulture of the current iteration, so each finding
      // gets the culture index and place of the culture being drawn.
      auto add = [&](const std::string& shownKey, const std::string& characters, unsigned count) {
        rendering.findings.push_back(Finding{
            message.path, PlaceOf(culture, ownCulture, box, shownKey),
            SeverityOfCode(kGlyphMissing), kGlyphMissing,
            shownKey + " holds " + Unknown(characters, count) +
                ", which no font of the box draws on this desktop: each shows as an empty box",
            message.role, culture.index});
      };
      if (drawnBox.textUnknownCount > 0) add(key, drawnBox.textUnknown, drawnBox.textUnknownCount);
      if (drawnBox.captionUnknownCount > 0 && !titleChecked)
        add(kTitleKey, drawnBox.captionUnknown, drawnBox.captionUnknownCount);
      // Set after the first key even when its caption had no undrawable character, so the title is
      // judged only once per culture.
      titleChecked = true;
    }
  }
  return rendering;
}

}  // namespace msgcheck
