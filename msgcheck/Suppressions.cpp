#include "msgcheck/Suppressions.h"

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
  struct Span {
    Position from;
    Position to;  // the next element that is not inside; line 0 for the end of the file
  };
  std::vector<Span> spans;
  std::vector<std::vector<bool>> used;
  for (const Suppression& suppression : suppressions) {
    Span span{tags[suppression.tag].position, Position{}};
    for (std::size_t next = suppression.tag + 1; next < tags.size(); ++next) {
      if (tags[next].depth <= tags[suppression.tag].depth) {
        span.to = tags[next].position;
        break;
      }
    }
    spans.push_back(span);
    used.emplace_back(suppression.codes.size(), false);
  }
  std::vector<Finding> kept;
  for (const Finding& finding : findings) {
    bool silenced = false;
    if (finding.file == file.role && finding.position.line > 0) {
      for (std::size_t s = 0; s < suppressions.size(); ++s) {
        if (Before(finding.position, spans[s].from) ||
            (spans[s].to.line > 0 && !Before(finding.position, spans[s].to)))
          continue;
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
      const std::string& code = suppressions[s].codes[c];
      kept.push_back(Finding{file.path, spans[s].from, Severity::kNote, "suppression-unused",
                             "the suppression of " + code + " before <" +
                                 tags[suppressions[s].tag].name + "> silences nothing",
                             file.role, -1});
    }
  }
  return kept;
}

}  // namespace msgcheck
