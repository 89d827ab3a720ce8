#include "msgcheck/Suppressions.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace msgcheck {
namespace {

const char kMarker[] = "tellan-msgcheck";
const char kDisable[] = "disable";

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// What a name may start with: an ASCII letter, '_', ':' or any byte of a
// character beyond ASCII.
bool StartsName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalpha(byte) != 0 || c == '_' || c == ':' || byte >= 0x80;
}

// The codes of a comment's text, or none where it is no suppression.
std::vector<std::string> CodesOf(const std::string& comment) {
  std::vector<std::string> words;
  std::string word;
  for (char c : comment + " ") {
    if (IsSpace(c) || c == ',') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (words.size() < 3 || words[0] != kMarker || words[1] != kDisable) return {};
  return std::vector<std::string>(words.begin() + 2, words.end());
}

bool Before(const Position& a, const Position& b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

}  // namespace

std::vector<Suppression> FindSuppressions(const std::string& bytes, const FileLayout& layout) {
  std::vector<Suppression> found;
  if (!layout.scanned) return found;
  // Start tags are counted as the layout lists them, in document order, so
  // the n-th seen here is the layout's n-th; comments, CDATA sections and
  // processing instructions hold none.
  std::size_t tags = 0;
  std::vector<std::string> pending;  // the codes of a comment just seen
  for (std::size_t p = 0; p < bytes.size();) {
    if (bytes[p] != '<') {
      if (!IsSpace(bytes[p])) pending.clear();
      ++p;
      continue;
    }
    auto skipPast = [&](const char* end) {
      const std::size_t at = bytes.find(end, p);
      p = at == std::string::npos ? bytes.size() : at + std::char_traits<char>::length(end);
    };
    if (bytes.compare(p, 4, "<!--") == 0) {
      const std::size_t end = bytes.find("-->", p + 4);
      const std::size_t stop = end == std::string::npos ? bytes.size() : end;
      pending = CodesOf(bytes.substr(p + 4, stop - (p + 4)));
      p = end == std::string::npos ? bytes.size() : end + 3;
      continue;
    }
    if (bytes.compare(p, 9, "<![CDATA[") == 0) {
      skipPast("]]>");
    } else if (bytes.compare(p, 2, "<?") == 0) {
      skipPast("?>");
    } else if (p + 1 < bytes.size() && StartsName(bytes[p + 1])) {
      if (!pending.empty() && tags < layout.tags.size())
        found.push_back(Suppression{tags, pending});
      ++tags;
      // The tag's own end: attribute values hold no '<' but may hold '>'.
      char quote = 0;
      for (++p; p < bytes.size(); ++p) {
        if (quote != 0) {
          if (bytes[p] == quote) quote = 0;
        } else if (bytes[p] == '"' || bytes[p] == '\'') {
          quote = bytes[p];
        } else if (bytes[p] == '>') {
          break;
        }
      }
    } else {
      skipPast(">");
    }
    pending.clear();
  }
  return found;
}

std::vector<Finding> ApplySuppressions(const FileCheck& file,
                                       const std::vector<Suppression>& suppressions,
                                       const std::vector<Finding>& findings) {
  const std::vector<StartTag>& tags = file.layout.tags;
  // Where each element ends, as far as places go: at the next start tag that
  // is not inside it (line 0: at the end of the file).
  std::vector<Position> ends(tags.size());
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    while (!open.empty() && tags[open.back()].depth >= tags[i].depth) {
      ends[open.back()] = tags[i].position;
      open.pop_back();
    }
    open.push_back(i);
  }
  auto holds = [&](std::size_t tag, const Position& place) {
    return !Before(place, tags[tag].position) && (ends[tag].line == 0 || Before(place, ends[tag]));
  };
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> suppressionOf(tags.size(), kNone);
  std::vector<std::vector<bool>> used;
  for (std::size_t s = 0; s < suppressions.size(); ++s) {
    suppressionOf[suppressions[s].tag] = s;
    used.emplace_back(suppressions[s].codes.size(), false);
  }
  std::vector<Finding> kept;
  for (const Finding& finding : findings) {
    bool silenced = false;
    if (!suppressions.empty() && finding.file == file.role && finding.position.line > 0) {
      // The innermost element that holds the place, then those around it.
      auto after = std::upper_bound(
          tags.begin(), tags.end(), finding.position,
          [](const Position& place, const StartTag& tag) { return Before(place, tag.position); });
      std::size_t tag =
          after == tags.begin() ? kNone : static_cast<std::size_t>(after - tags.begin()) - 1;
      while (tag != kNone && !holds(tag, finding.position))
        tag = tags[tag].hasParent ? tags[tag].parent : kNone;
      for (; tag != kNone; tag = tags[tag].hasParent ? tags[tag].parent : kNone) {
        const std::size_t s = suppressionOf[tag];
        if (s == kNone) continue;
        for (std::size_t c = 0; c < suppressions[s].codes.size(); ++c) {
          if (suppressions[s].codes[c] != finding.code) continue;
          used[s][c] = true;
          silenced = true;
        }
      }
    }
    if (!silenced) kept.push_back(finding);
  }
  for (std::size_t s = 0; s < suppressions.size(); ++s) {
    for (std::size_t c = 0; c < suppressions[s].codes.size(); ++c) {
      if (used[s][c]) continue;
      const StartTag& element = tags[suppressions[s].tag];
      kept.push_back(Finding{file.path, element.position, Severity::kNote, "suppression-unused",
                             "the suppression of " + suppressions[s].codes[c] + " before <" +
                                 element.name + "> silences nothing",
                             file.role, -1});
    }
  }
  return kept;
}

}  // namespace msgcheck
