#include "msgcheck/Options.h"

#include <cstddef>

namespace msgcheck {

const char kUsage[] =
    "usage: tellan-msgcheck [--lcid HEX | --locale NAME] [--json] [MESSAGE_FILE [NEUTRAL_FILE]]\n";

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A user's identifier as Windows writes it: one to eight hexadecimal digits,
// "0x" in front allowed. Unlike an LCID attribute, nothing else is taken.
bool ParseHexLcid(std::string text, std::uint32_t* lcid) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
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
    if (*i + 1 >= arguments.size()) {
      *error = name + " needs a value";
      return true;
    }
    *value = arguments[++*i];
    return true;
  }
  if (argument.compare(0, name.size() + 1, name + "=") == 0) {
    *value = argument.substr(name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

std::string ParseOptions(const std::vector<std::string>& arguments, Options* options) {
  bool onlyFiles = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string value;
    std::string error;
#ifdef _WIN32
    // A Windows console program's request for help; no file is named so.
    if (!onlyFiles && argument == "/?") {
      options->help = true;
      continue;
    }
#endif
    if (onlyFiles || argument.empty() || argument[0] != '-' || argument == "-") {
      if (options->files.size() == 2) return "more than two files: " + argument;
      options->files.push_back(argument);
    } else if (argument == "--") {
      onlyFiles = true;
    } else if (argument == "--json") {
      options->json = true;
    } else if (argument == "--help" || argument == "-h") {
      options->help = true;
    } else if (TakeValue(arguments, &i, "--lcid", &value, &error)) {
      if (!error.empty()) return error;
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
      if (value.empty()) return "--locale needs a locale name";
      options->user = Options::User::kLocale;
      options->locale = value;
    } else {
      return "unknown option " + argument;
    }
  }
  return std::string();
}

}  // namespace msgcheck
