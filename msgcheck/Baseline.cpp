/*
 * Writes, reads and applies baselines of checker findings. IdentityOf turns a finding into words
 * that do not depend on where it sits: the code, the file's name, the culture's LCID, the message
 * element it is about, and the finding's text with its digits removed. Hash folds those words into
 * a sixteen-digit FNV-1a fingerprint. BaselineText writes one fingerprint per line after a header,
 * and ParseBaseline reads those lines back. SplitByBaseline pairs each finding with at most one
 * unused entry and turns the entries left over into notes.
 */
#include "msgcheck/Baseline.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>

#include "msgcheck/Text.h"
#include "platform/TerminalText.h"

namespace msgcheck {
namespace {

const char kHeader[] = "# tellan-msgcheck baseline 1";
constexpr std::size_t kFingerprintDigits = 16;

// Keeps what follows the last slash or backslash, so "a/b\c.xml" gives "c.xml" and a bare name
// comes back whole.
std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Matches on the file's role. When no file matches, the result is null and the identity keeps "-"
// for its LCID and key.
const FileCheck* FileOf(const Finding& finding, const std::vector<FileCheck>& files) {
  for (const FileCheck& file : files) {
    if (file.role == finding.file) return &file;
  }
  return nullptr;
}

// Equal positions count as not after, so a message that starts exactly at the finding's place is
// the message the finding is about.
bool NotAfter(const Position& a, const Position& b) {
  return a.line < b.line || (a.line == b.line && a.column <= b.column);
}

// What identifies a finding, in words: its code, file, culture and element.
struct Identity {
  std::string code;
  std::string file;
  std::string lcid = "-";
  std::string key = "-";
  std::string text;  // the element's text, then the finding's without its digits
};

Identity IdentityOf(const Finding& finding, const std::vector<FileCheck>& files) {
  Identity identity;
  identity.code = finding.code;
  // A finding with no path is named by its file role instead.
  identity.file = finding.path.empty() ? finding.file : FileName(finding.path);
  const FileCheck* file = FileOf(finding, files);
  // A negative or out-of-range culture index leaves the LCID and key as "-" and adds no element
  // text.
  if (file != nullptr && finding.culture >= 0 &&
      static_cast<std::size_t>(finding.culture) < file->cultures.size()) {
    const CultureCheck& culture = file->cultures[static_cast<std::size_t>(finding.culture)];
    identity.lcid = HexLcid(culture.lcid);
    // The element the finding is about: the last message that starts at or
    // before its place; the culture itself when none does.
    const MessageCheck* about = nullptr;
    for (const MessageCheck& message : culture.messages) {
      if (message.element && message.position.line > 0 &&
          NotAfter(message.position, finding.position))
        about = &message;
    }
    if (about != nullptr) {
      identity.key = about->key;
      identity.text = Utf8FromUtf16(about->text);
    }
  }
  // Lines and columns named in a finding's text move with the file.
  identity.text += '\n';
  for (char c : finding.text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) identity.text.push_back(c);
  }
  return identity;
}

// FNV-1a, 64 bits: stable across builds and platforms.
std::string Hash(const Identity& identity) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const std::string* part :
       {&identity.code, &identity.file, &identity.lcid, &identity.key, &identity.text}) {
    // A zero byte ends each part, so the parts ("ab", "c") and ("a", "bc") hash differently.
    for (char c : *part + std::string(1, '\0')) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ULL;
    }
  }
  char digits[kFingerprintDigits + 1];
  (void)std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

}  // namespace

std::string FingerprintOf(const Finding& finding, const std::vector<FileCheck>& files) {
  return Hash(IdentityOf(finding, files));
}

std::string BaselineText(const std::vector<Finding>& findings,
                         const std::vector<FileCheck>& files) {
  std::string text =
      std::string(kHeader) + "\n# fingerprint, then what it was: code file LCID element\n";
  for (const Finding& finding : findings) {
    // Notes about stale entries come from SplitByBaseline itself, and they are skipped here so
    // they never become entries.
    if (finding.code == "baseline-absent") continue;
    const Identity identity = IdentityOf(finding, files);
    // The description is for people; only the fingerprint is read back.
    text += Hash(identity) + " " + identity.code + " " +
            platform::TerminalSafe(identity.file + " " + identity.lcid + " " + identity.key) + "\n";
  }
  return text;
}

bool ParseBaseline(const std::string& text, std::vector<BaselineEntry>* entries) {
  // The text must begin with the header, so an empty text is refused. The header line itself
  // starts with '#' and is skipped like any comment.
  if (text.compare(0, sizeof kHeader - 1, kHeader) != 0) return false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Lines may end in CRLF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // A line shorter than sixteen characters, with a character other than 0-9 or a-f among its
    // first sixteen, or with a seventeenth character that is not a space, makes the whole text no
    // baseline. For example, "0123456789abcdef code f" gives that fingerprint and the description
    // "code f".
    if (line.size() < kFingerprintDigits ||
        line.find_first_not_of("0123456789abcdef") < kFingerprintDigits ||
        (line.size() > kFingerprintDigits && line[kFingerprintDigits] != ' '))
      return false;
    BaselineEntry entry;
    entry.fingerprint = line.substr(0, kFingerprintDigits);
    if (line.size() > kFingerprintDigits + 1)
      entry.description = line.substr(kFingerprintDigits + 1);
    entries->push_back(std::move(entry));
  }
  return true;
}

BaselineSplit SplitByBaseline(const std::vector<Finding>& findings,
                              const std::vector<FileCheck>& files,
                              const std::vector<BaselineEntry>& entries) {
  std::map<std::string, std::vector<std::size_t>> unmatched;
  // Entries are pushed from last to first, so back() is always the earliest unused entry with that
  // fingerprint. Two entries sharing one fingerprint therefore match the first two such findings
  // in order.
  for (std::size_t i = entries.size(); i-- > 0;) unmatched[entries[i].fingerprint].push_back(i);
  std::vector<bool> matched(entries.size(), false);
  BaselineSplit split;
  for (const Finding& finding : findings) {
    const std::string fingerprint = FingerprintOf(finding, files);
    auto it = unmatched.find(fingerprint);
    // An entry vector emptied by earlier matches sends any further finding with the same
    // fingerprint to fresh.
    if (it != unmatched.end() && !it->second.empty()) {
      matched[it->second.back()] = true;
      it->second.pop_back();
      split.known.push_back(finding);
      split.knownFingerprints.push_back(fingerprint);
    } else {
      split.fresh.push_back(finding);
      split.freshFingerprints.push_back(fingerprint);
    }
  }
  // Each unmatched entry becomes a note with no path, a default position, the file role "baseline"
  // and culture -1. The note names the entry by its description, or by its fingerprint when the
  // description is empty.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (matched[i]) continue;
    ++split.absent;
    split.fresh.push_back(Finding{
        std::string(), Position{}, Severity::kNote, "baseline-absent",
        "the baseline's " +
            (entries[i].description.empty() ? entries[i].fingerprint : entries[i].description) +
            " matches no finding any more: it can go",
        "baseline", -1});
    split.freshFingerprints.push_back(entries[i].fingerprint);
  }
  return split;
}

}  // namespace msgcheck
