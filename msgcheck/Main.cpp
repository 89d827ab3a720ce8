// tellan-msgcheck: reads the message files exactly as the program does and
// says, culture by culture, what a user will see, before the files ship.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "messages/MsgCatalog.h"
#include "msgcheck/BoxCheck.h"
#include "msgcheck/FileCheck.h"
#include "msgcheck/FileSettings.h"
#include "msgcheck/Findings.h"
#include "msgcheck/MissingSetting.h"
#include "msgcheck/Options.h"
#include "msgcheck/Report.h"
#include "msgcheck/SystemSide.h"
#include "platform/Services.h"

namespace {

// The user named on the command line, in place of the one the program asks
// the system for.
class GivenUser : public platform::LocaleApi {
 public:
  explicit GivenUser(std::uint32_t lcid) : m_lcid(lcid) {}
  std::uint32_t GetUserDefaultLCID() override { return m_lcid; }

 private:
  std::uint32_t m_lcid;
};

int UsageError(const std::string& problem) {
  // The exit status says it too, should standard error be closed.
  (void)std::fprintf(stderr, "tellan-msgcheck: %s\n%s", problem.c_str(), msgcheck::kUsage);
  return msgcheck::kUsageError;
}

// The two paths as the catalog composes them from the settings.
void SettingsPaths(std::string* message, std::string* neutral) {
  platform::SettingsReads reads;
  CMsgCatalog catalog;
  *message = catalog.GetMessageFilePath(FALSE);
  *neutral = catalog.GetMessageFilePath(TRUE);
}

// A file the settings do not name: which value is missing, and where, so
// that settings written into the other registry view are found.
void NameMissingSettings(const msgcheck::Report& report) {
  for (const msgcheck::FileCheck& file : report.files) {
    if (!file.path.empty()) continue;
    const std::string missing = msgcheck::MissingSetting(file.role == "neutral");
    if (missing.empty()) continue;
    (void)std::fprintf(stderr, "tellan-msgcheck: no %s file is named: the settings lack %s\n",
                       file.role.c_str(), missing.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  msgcheck::Options options;
  std::string problem = msgcheck::ParseOptions(arguments, &options);
  if (!problem.empty()) return UsageError(problem);
  if (options.help) {
    msgcheck::WriteOut(msgcheck::kUsage);
    return msgcheck::kClean;
  }

  std::unique_ptr<GivenUser> givenUser;
  if (options.user == msgcheck::Options::User::kLocale) {
    std::uint32_t lcid = 0;
    if (!msgcheck::UserLcidOfLocale(options.locale, &lcid))
      return UsageError("unknown locale " + options.locale);
    givenUser = std::make_unique<GivenUser>(lcid);
  } else if (options.user == msgcheck::Options::User::kLcid) {
    givenUser = std::make_unique<GivenUser>(options.lcid);
  }
  msgcheck::PrepareProcess();
  if (givenUser) platform::GetServices().locale = givenUser.get();

  std::unique_ptr<msgcheck::FileSettings> fileSettings;
  std::string messagePath;
  std::string neutralPath;
  if (options.files.empty()) {
    SettingsPaths(&messagePath, &neutralPath);
  } else {
    messagePath = options.files[0];
    fileSettings =
        std::make_unique<msgcheck::FileSettings>(options.files.size() > 1 ? options.files[1] : "");
    platform::GetServices().registry = fileSettings.get();
    std::string unused;
    SettingsPaths(&unused, &neutralPath);
  }

  msgcheck::Report report;
  report.files.push_back(msgcheck::CheckFile("message", messagePath));
  report.files.push_back(msgcheck::CheckFile("neutral", neutralPath));
  // Shown as given, not as the catalog composed it from the folder and name.
  if (options.files.size() > 1) report.files[1].path = options.files[1];
  const bool neutralExpected = options.files.empty();
  for (const msgcheck::FileCheck& file : report.files) {
    std::vector<msgcheck::Finding> found = msgcheck::FileFindings(file, neutralExpected);
    report.findings.insert(report.findings.end(), found.begin(), found.end());
  }
  if (givenUser) {
    report.hasUser = true;
    if (options.user == msgcheck::Options::User::kLocale) report.userLocale = options.locale;
    report.box = msgcheck::CheckBox(options.files.empty() ? nullptr : messagePath.c_str());
    std::vector<msgcheck::Finding> found = msgcheck::BoxFindings(report.box);
    report.findings.insert(report.findings.end(), found.begin(), found.end());
  }
  report.exitStatus = msgcheck::ExitStatusOf(report.files[0], report.findings);
  msgcheck::WriteOut(options.json ? msgcheck::JsonReport(report) : msgcheck::HumanReport(report));
  if (options.files.empty()) NameMissingSettings(report);
  return report.exitStatus;
}
