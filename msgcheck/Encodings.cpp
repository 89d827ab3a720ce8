/*
 * Guesses which encoding a file's bytes are really in. ScoreOf decodes the bytes with the
 * platform's decoder and adds up ReadingScore over the resulting UTF-16 units, counting separately
 * the units that score as odd. BetterEncoding keeps the declared encoding when it decodes the
 * bytes with nothing odd. Otherwise it tries every other candidate that decodes them with nothing
 * odd and returns the one with the highest sum.
 */
#include "msgcheck/Encodings.h"

#include <limits>
#include <vector>

#include "platform/CheckerSystem.h"

namespace msgcheck {
namespace {

// Tried in this order; the first of equal scores wins.
const char* const kCandidates[] = {"UTF-8",        "windows-1252", "windows-1251", "KOI8-R",
                                   "windows-1250", "windows-1253", "Shift_JIS",    "EUC-JP",
                                   "GBK",          "Big5",         "EUC-KR"};

// Marks a score whose decoding failed; BetterEncoding tests for this value before it compares any
// sums.
constexpr long kUnreadable = std::numeric_limits<long>::min();

struct Score {
  long value = kUnreadable;
  long odd = 0;
};

// Characters no message has: controls, box drawing, private use, and the
// replacement character.
bool IsOdd(char32_t c) {
  return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F) ||
         (c >= 0x2500 && c <= 0x259F) || (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFD;
}

bool IsLower(char32_t c) {
  return (c >= 0xDF && c <= 0xFF && c != 0xF7) || (c >= 0x0430 && c <= 0x045F) ||
         (c >= 0x03AC && c <= 0x03CE) || (c >= 0x0100 && c <= 0x017F && (c & 1) != 0);
}

bool IsUpper(char32_t c) {
  return (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x0400 && c <= 0x042F) ||
         (c >= 0x0386 && c <= 0x03AB);
}

bool IsCjk(char32_t c) {
  return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// Text reads well where its letters are mostly small ones of one script or
// CJK characters, and nothing is odd.
Score ScoreOf(const std::string& bytes, const std::string& encoding) {
  Score score;
  std::u16string text;
  if (!platform::checker::DecodeBytes(encoding, bytes, &text)) return score;
  score.value = 0;
  // The text is walked one UTF-16 unit at a time, so surrogate halves fall in none of the ranges
  // and score 0.
  for (char16_t c : text) {
    const int one = ReadingScore(c);
    // Only the -20 of an odd character reaches this threshold.
    if (one <= -20) ++score.odd;
    score.value += one;
  }
  return score;
}

// "Windows_1252", "windows 1252" and "windows-1252" all fold to "windows1252", so the declared
// name is skipped however it is spelled.
std::string Folded(const std::string& name) {
  std::string folded;
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return folded;
}

}  // namespace

int ReadingScore(char32_t c) {
  if (IsOdd(c)) return -20;
  if (c < 0x80) return 0;
  if (IsLower(c) || IsCjk(c)) return 1;
  return IsUpper(c) ? -1 : 0;
}

std::string BetterEncoding(const std::string& bytes, const std::string& declared) {
  const std::string name = declared.empty() ? std::string("UTF-8") : declared;
  const Score given = ScoreOf(bytes, name);
  // A clean decoding in the declared encoding means no guess is made, even if some candidate would
  // score higher.
  if (given.value != kUnreadable && given.odd == 0) return std::string();
  std::string best;
  Score bestScore;
  for (const char* candidate : kCandidates) {
    if (Folded(candidate) == Folded(name)) continue;
    const Score score = ScoreOf(bytes, candidate);
    if (score.value == kUnreadable || score.odd > 0) continue;
    // The first readable candidate is taken even when its sum is negative. For example,
    // windows-1251 and KOI8-R both at 5 give windows-1251.
    if (best.empty() || score.value > bestScore.value) {
      best = candidate;
      bestScore = score;
    }
  }
  // The result is empty when no other candidate decodes the bytes without odd characters.
  return best;
}

}  // namespace msgcheck
