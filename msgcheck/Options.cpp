/*
 * Turns the command line into Options and supplies the usage and help texts. ParseOptions walks
 * the arguments once, left to right, and returns the first problem as text, leaving Options partly
 * filled. For each code, a later --disable or --enable overrides an earlier one, while a second
 * --lcid or --locale, or --json with --sarif, is an error. TakeValue accepts both the separate and
 * the "=" spelling of every option that takes a value, and ParseHexLcid reads the --lcid value
 * with HexDigit.
 */
#include "msgcheck/Options.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "msgcheck/Findings.h"
#include "platform/Services.h"

namespace msgcheck {

const char kUsage[] =
    "usage: tellan-msgcheck [--lcid HEX | --locale NAME] [--users] [--json | --sarif]\n"
    "                       [--disable=CODES] [--enable=CODES] [--fail-on=LEVEL]\n"
    "                       [--baseline=FILE] [--write-baseline=FILE]\n"
    "                       [--stats] [--min-completeness=N] [--render=DIR]\n"
    "                       [MESSAGE_FILE [NEUTRAL_FILE]]\n";

std::string HelpText() {
  // The fixed text comes first; the loop below appends one line per finding kind, in the order
  // FindingKinds gives them.
  std::string help = std::string(kUsage) +
                     "\n"
                     "Reads message files as the program reads them and says what each user sees.\n"
                     "Without files, the message file and the neutral one are those the settings\n"
                     "name. NEUTRAL_FILE stands in where the program reads the neutral message\n"
                     "file; without it, none. A file \"-\" is read from standard input.\n"
                     "\n"
                     "options:\n"
                     "  --lcid HEX       preview the boxes of a user of this locale identifier\n"
                     "                   (one to eight hexadecimal digits, 0x allowed)\n"
                     "  --locale NAME    preview the boxes of a user of this locale\n"
                     "  --users          which culture the users of every known locale get\n"
                     "  --json           one JSON object (UTF-8) instead of the human report\n"
                     "  --sarif          a SARIF 2.1.0 log instead of the human report\n"
                     "  --disable=CODES  leave out findings of these codes (comma-separated)\n"
                     "  --enable=CODES   report these codes again after an earlier --disable\n"
                     "  --fail-on=LEVEL  error, warning (the default), note or never: the least\n"
                     "                   severity that makes the exit status 1\n"
                     "  --write-baseline=FILE\n"
                     "                   keep this run's findings in FILE\n"
                     "  --baseline=FILE  report, and fail on, only findings that FILE does not\n"
                     "                   hold; its entries that match nothing are notes\n"
                     "  --stats          per culture, how many shown keys it translates\n"
                     "  --min-completeness=N\n"
                     "                   an error for each culture that translates less than N%\n"
                     "                   of the shown keys (0 to 100)\n"
                     "  --render=DIR     a PNG of every box each culture shows, drawn on this\n"
                     "                   display by the Linux program's desktop box, named by\n"
                     "                   LCID and key; characters no font of the box draws are\n"
                     "                   findings (Linux only; without a display, exit status 3)\n"
                     "  --help, -h       this help\n"
                     "  --version        the version\n"
                     "\n"
                     "exit status:\n"
                     "  0  no error or warning (notes never count; see --fail-on)\n"
                     "  1  errors or warnings, the message file read\n"
                     "  2  the message file cannot be read, whatever --fail-on says\n"
                     "  3  a usage error, a baseline that cannot be read or written, or --render\n"
                     "     without a display or a picture that cannot be written\n"
                     "\n"
                     "An XML comment directly before an element,\n"
                     "  <!-- tellan-msgcheck disable CODE[,CODE...] -->\n"
                     "silences those codes for that element and what it holds.\n"
                     "\n"
                     "findings (severity, code):\n";
  for (const FindingKind& kind : FindingKinds()) {
    const std::string severity = SeverityName(kind.severity);
    const std::string code = kind.code;
    help += "  ";
    help += severity;
    // Pads the severity to nine characters so codes line up: "warning" (7 characters) gets 2
    // spaces.
    help.append(9 - severity.size(), ' ');
    help += code;
    // Codes are padded to 28 characters; a code of 28 characters or more still gets one space
    // before its summary.
    help.append(code.size() < 28 ? 28 - code.size() : 1, ' ');
    help += kind.summary;
    help += '\n';
  }
  return help;
}

namespace {

// -1 for anything that is not a hexadecimal digit, which ParseHexLcid treats as a rejection.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A user's identifier as Windows writes it: one to eight hexadecimal digits,
// "0x" in front allowed. Unlike an LCID attribute, nothing else is taken.
bool ParseHexLcid(std::string text, std::uint32_t* lcid) {
  // "0x" is dropped only when something follows it, so "0x" alone keeps its 'x' and is refused.
  // "0x0407" becomes "0407", read as 1031.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
  // At most eight digits, so the value never exceeds what std::uint32_t holds and the loop cannot
  // overflow.
  if (text.empty() || text.size() > 8) return false;
  std::uint32_t value = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return false;
    value = value * 16u + static_cast<std::uint32_t>(digit);
  }
  *lcid = value;
  return true;
}

// "--name VALUE" or "--name=VALUE"; false when the argument is not the option.
bool TakeValue(const std::vector<std::string>& arguments, std::size_t* i, const std::string& name,
               std::string* value, std::string* error) {
  const std::string& argument = arguments[*i];
  if (argument == name) {
    // A bare option as the last argument still counts as this option (true) but with an error set,
    // so each caller checks error before using value.
    if (*i + 1 >= arguments.size()) {
      *error = name + " needs a value";
      return true;
    }
    *value = arguments[++*i];
    return true;
  }
  // Matching on name plus "=" keeps "--disabled" from passing as "--disable"; "--disable=" gives
  // an empty value.
  if (argument.compare(0, name.size() + 1, name + "=") == 0) {
    *value = argument.substr(name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

std::string ParseOptions(const std::vector<std::string>& arguments, Options* options) {
  // After "--", every argument is a file, even one starting with '-'.
  bool onlyFiles = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string value;
    std::string error;
    // Where a slash marks a switch (Windows), a console program's request
    // for help; no file is named so.
    if (!onlyFiles && argument == "/?" &&
        std::strchr(platform::SwitchCharacters(), '/') != nullptr) {
      options->help = true;
      continue;
    }
    // A lone "-" is a file (standard input), not an option; a third file is refused rather than
    // ignored.
    if (onlyFiles || argument.empty() || argument[0] != '-' || argument == "-") {
      if (options->files.size() == 2) return "more than two files: " + argument;
      options->files.push_back(argument);
    } else if (argument == "--") {
      onlyFiles = true;
    } else if (argument == "--json" || argument == "--sarif") {
      const Options::Form form =
          argument == "--json" ? Options::Form::kJson : Options::Form::kSarif;
      // Repeating the same form is allowed; only the other form is an error.
      if (options->form != Options::Form::kHuman && options->form != form)
        return "--json and --sarif choose one form together";
      options->form = form;
    } else if (argument == "--stats") {
      options->stats = true;
    } else if (TakeValue(arguments, &i, "--disable", &value, &error) ||
               TakeValue(arguments, &i, "--enable", &value, &error)) {
      if (!error.empty()) return error;
      std::vector<std::string> codes;
      // Each code is checked first, so an unknown one stops the parse before any code is applied.
      const std::string unknown = UnknownCode(value, &codes);
      if (!unknown.empty()) return "no finding has the code " + unknown + " (--help lists them)";
      // argument still refers to the option's own argument even after TakeValue advanced i, so
      // this tells "--disable" from "--enable" in both spellings.
      const bool disable = argument.compare(0, 9, "--disable") == 0;
      for (const std::string& code : codes) {
        if (disable) {
          options->rules.disabled.insert(code);
        } else {
          options->rules.disabled.erase(code);
        }
      }
    } else if (TakeValue(arguments, &i, "--fail-on", &value, &error)) {
      if (!error.empty()) return error;
      // The two arrays are read in parallel; a level index of 4 means no name matched.
      const char* const levels[] = {"error", "warning", "note", "never"};
      const FailOn failOns[] = {FailOn::kError, FailOn::kWarning, FailOn::kNote, FailOn::kNever};
      std::size_t level = 0;
      while (level < 4 && value != levels[level]) ++level;
      if (level == 4) return "--fail-on takes error, warning, note or never: " + value;
      options->rules.failOn = failOns[level];
    } else if (TakeValue(arguments, &i, "--baseline", &value, &error) ||
               TakeValue(arguments, &i, "--write-baseline", &value, &error)) {
      if (!error.empty()) return error;
      // Catches "--baseline=" and "--write-baseline=", whose value is empty.
      if (value.empty()) return argument + " needs a file";
      (argument.compare(0, 10, "--baseline") == 0 ? options->baseline : options->writeBaseline) =
          value;
    } else if (TakeValue(arguments, &i, "--min-completeness", &value, &error)) {
      if (!error.empty()) return error;
      char* end = nullptr;
      // An empty value leaves end null and is refused; "50%" is refused by its trailing character
      // and NaN by the range test, while "12.5" is accepted.
      const double percent = value.empty() ? -1 : std::strtod(value.c_str(), &end);
      if (end == nullptr || *end != '\0' || !(percent >= 0 && percent <= 100))
        return "--min-completeness takes a percentage from 0 to 100: " + value;
      options->minCompleteness = percent;
    } else if (TakeValue(arguments, &i, "--render", &value, &error)) {
      if (!error.empty()) return error;
      if (value.empty()) return "--render needs a folder";
      options->render = value;
    } else if (argument == "--users") {
      options->users = true;
    } else if (argument == "--help" || argument == "-h") {
      options->help = true;
    } else if (argument == "--version") {
      options->version = true;
    } else if (TakeValue(arguments, &i, "--lcid", &value, &error)) {
      if (!error.empty()) return error;
      // Also refuses a repeated --lcid, not only --lcid together with --locale.
      if (options->user != Options::User::kNone)
        return "--lcid and --locale name one user together";
      if (!ParseHexLcid(value, &options->lcid)) {
        return "--lcid takes one to eight hexadecimal digits, such as 0407: " + value;
      }
      options->user = Options::User::kLcid;
    } else if (TakeValue(arguments, &i, "--locale", &value, &error)) {
      if (!error.empty()) return error;
      if (options->user != Options::User::kNone)
        return "--lcid and --locale name one user together";
      // The clash with --lcid is reported before an empty name.
      if (value.empty()) return "--locale needs a locale name";
      options->user = Options::User::kLocale;
      options->locale = value;
    } else {
      return "unknown option " + argument;
    }
  }
  // An empty text tells main the parse succeeded.
  return std::string();
}

}  // namespace msgcheck
