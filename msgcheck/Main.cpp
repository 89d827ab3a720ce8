// tellan-msgcheck: reads the message files exactly as the program does and
// says, culture by culture, what a user will see, before the files ship.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <cctype>
#include <string>
#include <vector>

#include "messages/MsgCatalog.h"
#include "msgcheck/Baseline.h"
#include "msgcheck/BoxCheck.h"
#include "msgcheck/FileCheck.h"
#include "msgcheck/Findings.h"
#include "msgcheck/MissingSetting.h"
#include "msgcheck/Options.h"
#include "msgcheck/Render.h"
#include "msgcheck/Report.h"
#include "msgcheck/RuleControl.h"
#include "msgcheck/Statistics.h"
#include "msgcheck/Suppressions.h"
#include "platform/CheckerSystem.h"
#include "platform/Services.h"
#include "platform/TerminalText.h"
#include "settings/RegSettings.h"

namespace {

// The operand that names standard input; main refuses it for both files at once and reports it in
// place of the kept temporary copy.
const char kStandardInput[] = "-";

// The problem is made safe for a terminal before the usage text follows it; main returns the
// status as the process's exit status.
int UsageError(const std::string& problem) {
  // The exit status says it too, should standard error be closed.
  (void)std::fprintf(stderr, "tellan-msgcheck: %s\n%s", platform::TerminalSafe(problem).c_str(),
                     msgcheck::kUsage);
  return msgcheck::kUsageError;
}

// The two paths as the catalog composes them from the settings, as its
// reader opens them on this OS.
void SettingsPaths(std::string* message, std::string* neutral) {
  // Kept alive while the catalog composes both paths, as MissingSetting does around its own reads.
  CRegSettings::Reads reads;
  // GetMessageFilePath(FALSE) gives the message file and TRUE the neutral one; LocalPath puts each
  // in the form this OS opens.
  CMsgCatalog catalog;
  *message = platform::checker::LocalPath(catalog.GetMessageFilePath(FALSE));
  *neutral = platform::checker::LocalPath(catalog.GetMessageFilePath(TRUE));
}

// Standard input kept in a file for the reader, which takes paths; removed
// when the run ends.
class StandardInputFile {
 public:
  ~StandardInputFile() {
    // Only a copy that Save gave a path is removed, so an object never saved leaves nothing to
    // delete.
    if (!m_path.empty()) (void)std::remove(m_path.c_str());
  }
  bool Save(std::string* path) {
    // The path is handed out even when saving fails, so callers check the result first; main stops
    // with a usage error then.
    const bool saved = platform::checker::SaveStandardInput(&m_path);
    *path = m_path;
    return saved;
  }

 private:
  std::string m_path;
};

// "fr-ca" as the locale's own name writes it: "fr-CA".
std::string LocaleLabel(const std::string& name) {
  // The first part is kept as written; later parts of two letters are upper-cased and of four
  // letters capitalized, so "zh-hant-tw" becomes "zh-Hant-TW". Separators stay as written, '_'
  // included.
  std::string label;
  std::size_t start = 0;
  // Runs while start has not passed the end; after the last part start becomes size + 1. An empty
  // name gives an empty label.
  for (bool first = true; start <= name.size(); first = false) {
    std::size_t end = name.find_first_of("-_", start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (!first && part.size() == 2) {
      for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (!first && part.size() == 4) {
      part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    }
    label += part + (end < name.size() ? std::string(1, name[end]) : std::string());
    start = end + 1;
  }
  return label;
}

std::vector<msgcheck::CultureUsers> WhoGetsWhat(const std::string& messagePath,
                                                const std::string& neutralPath) {
  // Locales that get the same file, culture index and choice share one group; groups keep the
  // order of their first locale.
  std::vector<msgcheck::CultureUsers> groups;
  for (const platform::checker::KnownLocale& locale : platform::checker::KnownUserLocales()) {
    const msgcheck::BoxCheck box = msgcheck::CheckBox(messagePath, neutralPath, locale.lcid);
    msgcheck::CultureUsers key;
    // A locale with no chosen culture keeps the default key, so all such locales fall into one
    // group.
    if (box.cultureChosen) {
      key.path = box.culturePath;
      key.culture = box.cultureIndex;
      key.choice = box.choice;
    }
    auto it = groups.begin();
    for (; it != groups.end(); ++it) {
      if (it->path == key.path && it->culture == key.culture && it->choice == key.choice) break;
    }
    if (it == groups.end()) it = groups.insert(groups.end(), key);
    it->locales.push_back(LocaleLabel(locale.name));
  }
  return groups;
}

// A file the settings do not name: which value is missing, and where, so
// that settings written into the other registry view are found.
void NameMissingSettings(const msgcheck::Report& report) {
  for (const msgcheck::FileCheck& file : report.files) {
    // Only a file whose path is empty was left unnamed by the settings; the role picks which
    // file-name value is looked for.
    if (!file.path.empty()) continue;
    const std::string missing = msgcheck::MissingSetting(file.role == "neutral");
    if (missing.empty()) continue;
    (void)std::fprintf(stderr, "tellan-msgcheck: no %s file is named: the settings lack %s\n",
                       file.role.c_str(), platform::TerminalSafe(missing).c_str());
  }
}

bool ReadBytes(const std::string& path, std::string* bytes) {
  // Binary, so the bytes come back with no line-end translation; an empty file reads as success
  // with no bytes.
  std::ifstream in(platform::checker::LocalPath(path), std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end sets eof and fail, so only bad counts as a read error.
  return !in.bad();
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(platform::checker::LocalPath(path), std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing first flushes the stream, so a write that fails on flush is still reported.
  out.close();
  return !out.fail();
}

// The findings a run reports, after the file's own suppressions, the rules
// the command line turns off and the baseline; false (with why) when the
// baseline cannot be read or written.
bool Control(const msgcheck::Options& options, const std::vector<std::string>& readPaths,
             msgcheck::Report* report, std::string* problem) {
  // Works on a copy; report->findings is replaced only once all steps succeed.
  std::vector<msgcheck::Finding> findings = report->findings;
  for (std::size_t f = 0; f < report->files.size(); ++f) {
    const msgcheck::FileCheck& file = report->files[f];
    std::string bytes;
    // readPaths runs parallel to report->files (message, then neutral) and holds the paths really
    // read, such as the kept copy of standard input, not the names shown.
    if (!file.read || !ReadBytes(readPaths[f], &bytes)) continue;
    findings =
        msgcheck::ApplySuppressions(file, msgcheck::FindSuppressions(bytes, file.layout), findings);
  }
  findings = msgcheck::WithoutDisabled(options.rules, findings);
  // Written before the baseline is compared, so a written baseline holds every finding left after
  // suppressions and --disable, not only the fresh ones.
  if (!options.writeBaseline.empty() &&
      !WriteBytes(options.writeBaseline, msgcheck::BaselineText(findings, report->files))) {
    *problem = "the baseline cannot be written: " + options.writeBaseline;
    return false;
  }
  if (options.baseline.empty()) {
    report->findings = findings;
    for (const msgcheck::Finding& finding : findings)
      report->fingerprints.push_back(msgcheck::FingerprintOf(finding, report->files));
    return true;
  }
  std::string text;
  std::vector<msgcheck::BaselineEntry> entries;
  if (!ReadBytes(options.baseline, &text) || !msgcheck::ParseBaseline(text, &entries)) {
    *problem = "no baseline can be read from " + options.baseline;
    return false;
  }
  msgcheck::BaselineSplit split = msgcheck::SplitByBaseline(findings, report->files, entries);
  report->hasBaseline = true;
  report->known = std::move(split.known);
  report->knownFingerprints = std::move(split.knownFingerprints);
  report->absent = split.absent;
  // Disabling ran before the split made these findings, so "baseline-absent" is filtered here by
  // hand.
  const bool absentShown = options.rules.disabled.count("baseline-absent") == 0;
  report->findings.clear();
  // fresh and freshFingerprints are read at the same index, keeping findings and fingerprints
  // parallel.
  for (std::size_t i = 0; i < split.fresh.size(); ++i) {
    if (split.fresh[i].code == "baseline-absent" && !absentShown) continue;
    report->findings.push_back(split.fresh[i]);
    report->fingerprints.push_back(split.freshFingerprints[i]);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program's name.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  msgcheck::Options options;
  std::string problem = msgcheck::ParseOptions(arguments, &options);
  // Option errors are reported before help or version is looked at.
  if (!problem.empty()) return UsageError(problem);
  if (options.help) {
    platform::checker::WriteOut(msgcheck::HelpText());
    return msgcheck::kClean;
  }
  if (options.version) {
    platform::checker::WriteOut(std::string("tellan-msgcheck ") + msgcheck::kVersion + "\n");
    return msgcheck::kClean;
  }
  if (options.files.size() == 2 && options.files[0] == kStandardInput &&
      options.files[1] == kStandardInput) {
    return UsageError("standard input can be only one of the files");
  }

  // Prepared before any user locale is taken up; userLcid stays 0 when no user is asked for.
  platform::checker::PrepareProcess();
  std::uint32_t userLcid = 0;
  if (options.user == msgcheck::Options::User::kLocale) {
    if (!platform::checker::TakeUpUserLocale(options.locale, &userLcid, &problem))
      return UsageError(problem);
  } else if (options.user == msgcheck::Options::User::kLcid) {
    userLcid = options.lcid;
    platform::checker::TakeUpUserLcid(userLcid);
  }

  std::string messagePath;
  std::string neutralPath;
  if (options.files.empty()) {
    SettingsPaths(&messagePath, &neutralPath);
  } else {
    messagePath = options.files[0];
    if (options.files.size() > 1) neutralPath = options.files[1];
  }
  StandardInputFile standardInput;
  std::string savedInput;
  // Both paths cannot be "-", so Save runs at most once; an empty neutral path passes unchanged.
  for (std::string* path : {&messagePath, &neutralPath}) {
    if (*path != kStandardInput) continue;
    if (!standardInput.Save(&savedInput)) return UsageError("standard input cannot be kept");
    *path = savedInput;
  }
  // Reports name standard input as the user did.
  auto shown = [&savedInput](const std::string& path) {
    // Without a saved input every path is shown as it is.
    return !savedInput.empty() && path == savedInput ? std::string(kStandardInput) : path;
  };

  msgcheck::Report report;
  // files[0] is the message file and files[1] the neutral one; RenderBoxes and ExitStatusFor read
  // files[0].
  report.files.push_back(msgcheck::CheckFile("message", messagePath));
  report.files.push_back(msgcheck::CheckFile("neutral", neutralPath));
  // A missing neutral file is expected only when the settings chose the files.
  const bool neutralExpected = options.files.empty();
  // Taken from the files before their paths are replaced by the names shown.
  const msgcheck::SourceTexts source = msgcheck::SourceOf(report.files);
  for (msgcheck::FileCheck& file : report.files) {
    file.path = shown(file.path);
    std::vector<msgcheck::Finding> found = msgcheck::FileFindings(file, neutralExpected, source);
    report.findings.insert(report.findings.end(), found.begin(), found.end());
  }
  if (options.user != msgcheck::Options::User::kNone) {
    report.hasUser = true;
    if (options.user == msgcheck::Options::User::kLocale) report.userLocale = options.locale;
    // The box is checked on the real paths; only its culture path is then rewritten for display.
    report.box = msgcheck::CheckBox(messagePath, neutralPath, userLcid);
    report.box.culturePath = shown(report.box.culturePath);
    std::vector<msgcheck::Finding> found = msgcheck::BoxFindings(report.box, report.files);
    report.findings.insert(report.findings.end(), found.begin(), found.end());
  }
  // A completeness threshold needs the statistics even without --stats, but they are shown only
  // with --stats.
  if (options.stats || options.minCompleteness >= 0) {
    report.hasStatistics = options.stats;
    report.statistics = msgcheck::StatisticsOf(report.files);
    if (options.minCompleteness >= 0) {
      std::vector<msgcheck::Finding> found =
          msgcheck::CompletenessFindings(report.files, report.statistics, options.minCompleteness);
      report.findings.insert(report.findings.end(), found.begin(), found.end());
    }
  }
  if (options.users) {
    report.hasUsers = true;
    report.users = WhoGetsWhat(messagePath, neutralPath);
    for (msgcheck::CultureUsers& users : report.users) users.path = shown(users.path);
  }
  if (!options.render.empty()) {
    msgcheck::Rendering rendering =
        msgcheck::RenderBoxes(options.render, report.files[0], messagePath, neutralPath);
    if (!rendering.problem.empty()) {
      (void)std::fprintf(stderr, "tellan-msgcheck: %s\n",
                         platform::TerminalSafe(rendering.problem).c_str());
      // A rendering problem ends the run before any report is written.
      return msgcheck::kUsageError;
    }
    report.hasPictures = true;
    report.pictures = std::move(rendering.pictures);
    report.findings.insert(report.findings.end(), rendering.findings.begin(),
                           rendering.findings.end());
  }
  // Runs after every source of findings, so suppressions, --disable and the baseline apply to all
  // of them.
  if (!Control(options, {messagePath, neutralPath}, &report, &problem)) {
    (void)std::fprintf(stderr, "tellan-msgcheck: %s\n", platform::TerminalSafe(problem).c_str());
    return msgcheck::kUsageError;
  }
  // Computed after Control, so findings the baseline already holds do not fail the run.
  report.exitStatus =
      msgcheck::ExitStatusFor(report.files[0], report.findings, options.rules.failOn);
  switch (options.form) {
    case msgcheck::Options::Form::kJson:
      platform::checker::WriteOut(msgcheck::JsonReport(report));
      break;
    case msgcheck::Options::Form::kSarif:
      platform::checker::WriteOut(msgcheck::SarifReport(report));
      break;
    case msgcheck::Options::Form::kHuman:
      platform::checker::WriteOut(
          msgcheck::HumanReport(report, !platform::checker::OutputShowsUtf8()));
      break;
  }
  // Goes to standard error after the report, and only when the settings chose the files.
  if (options.files.empty()) NameMissingSettings(report);
  return report.exitStatus;
}
