/*
 * Counts, for each culture of each file, how completely it translates the built-in keys a box
 * shows, and turns low counts into findings. StatisticsOf first picks one source culture with
 * SourceOf and takes that culture's texts with TextsOf. It then walks every culture and counts its
 * shown, missing and translated keys, plus the translated texts that equal the source's. It
 * derives a percentage from these counts. CompletenessFindings takes that output, with the same
 * files, and reports each culture below the minimum.
 */
#include "msgcheck/Statistics.h"

#include <cstdio>
#include <map>

#include "msgcheck/Text.h"

namespace msgcheck {
namespace {

// Each key's text as the culture leaves it: its last message with the key.
std::map<std::string, std::u16string> TextsOf(const CultureCheck& culture) {
  // A later message with the same key overwrites an earlier one, so the last message wins;
  // messages without an element count for nothing.
  std::map<std::string, std::u16string> texts;
  for (const MessageCheck& message : culture.messages) {
    if (message.element) texts[message.key] = message.text;
  }
  return texts;
}

// role is written only when a culture is returned; with no source it is left as it was.
const CultureCheck* SourceOf(const std::vector<FileCheck>& files, std::string* role) {
  if (!files.empty()) {
    // The search runs backwards, so the last neutral culture of the first file wins over earlier
    // ones.
    for (auto it = files[0].cultures.rbegin(); it != files[0].cultures.rend(); ++it) {
      if (it->neutral) {
        *role = files[0].role;
        return &*it;
      }
    }
  }
  // The fallback is the first culture of the second file.
  if (files.size() > 1 && !files[1].cultures.empty()) {
    *role = files[1].role;
    return &files[1].cultures[0];
  }
  return nullptr;
}

}  // namespace

std::vector<CultureStatistics> StatisticsOf(const std::vector<FileCheck>& files) {
  std::string sourceRole;
  const CultureCheck* source = SourceOf(files, &sourceRole);
  // With no source, sourceTexts is empty and identical stays 0 for every culture.
  const std::map<std::string, std::u16string> sourceTexts =
      source != nullptr ? TextsOf(*source) : std::map<std::string, std::u16string>();
  std::vector<CultureStatistics> all;
  for (const FileCheck& file : files) {
    for (const CultureCheck& culture : file.cultures) {
      CultureStatistics statistics;
      statistics.file = file.role;
      statistics.culture = culture.index;
      statistics.lcid = culture.lcid;
      statistics.position = culture.position;
      // This compares addresses, so an equal culture elsewhere is not the source.
      statistics.source = &culture == source;
      const std::map<std::string, std::u16string> texts = TextsOf(culture);
      for (const std::string& key : BuiltInKeys()) {
        if (!IsShownKey(key)) continue;
        ++statistics.shown;
        // at() throws std::out_of_range unless each culture's keys hold every shown built-in key.
        if (culture.keys.at(key) != KeyUse::kText) {
          ++statistics.missing;
          continue;
        }
        ++statistics.translated;
        // A name or "OK" may rightly stay as the source has it: told, not
        // held against the culture.
        auto own = texts.find(key);
        auto theirs = sourceTexts.find(key);
        // The source is never compared with itself.
        if (!statistics.source && own != texts.end() && theirs != sourceTexts.end() &&
            own->second == theirs->second)
          ++statistics.identical;
      }
      // For example, 27 translated of 30 shown gives 90.0; a culture with no shown keys counts as
      // complete, 100.
      statistics.completeness = statistics.shown == 0
                                    ? 100.0
                                    : 100.0 * static_cast<double>(statistics.translated) /
                                          static_cast<double>(statistics.shown);
      all.push_back(statistics);
    }
  }
  return all;
}

std::vector<Finding> CompletenessFindings(const std::vector<FileCheck>& files,
                                          const std::vector<CultureStatistics>& statistics,
                                          double minimum) {
  std::vector<Finding> findings;
  for (const CultureStatistics& culture : statistics) {
    // A culture exactly at the minimum passes.
    if (culture.completeness >= minimum) continue;
    std::string path;
    for (const FileCheck& file : files) {
      // The last file whose role matches gives the path; with no match, the path stays empty.
      if (file.role == culture.file) path = file.path;
    }
    // snprintf cuts a longer message to 159 characters.
    char text[160];
    (void)std::snprintf(text, sizeof text,
                        "the culture %s translates %zu of %zu shown keys (%.1f%%), below %.1f%%",
                        HexLcid(culture.lcid).c_str(), culture.translated, culture.shown,
                        culture.completeness, minimum);
    findings.push_back(Finding{path, culture.position, Severity::kError, "completeness-low", text,
                               culture.file, culture.culture});
  }
  return findings;
}

}  // namespace msgcheck
