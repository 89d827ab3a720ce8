// Reading tellan-msgcheck's JSON report in the differential tests of every
// build.
#ifndef TELLAN_TESTS_COMMON_MSGCHECKOUTPUT_H
#define TELLAN_TESTS_COMMON_MSGCHECKOUTPUT_H

#include <stdexcept>
#include <string>

namespace expected {

// The string member key of the JSON object member object, decoded: the
// checker writes only the escapes read here.
inline std::string JsonText(const std::string& json, const std::string& object,
                            const std::string& key) {
  std::size_t at = json.find("\"" + object + "\":{");
  if (at == std::string::npos) throw std::runtime_error("no " + object + " in " + json);
  at = json.find("\"" + key + "\":\"", at);
  if (at == std::string::npos) throw std::runtime_error("no " + key + " in " + json);
  std::string text;
  for (std::size_t i = at + key.size() + 4; i < json.size(); ++i) {
    char c = json[i];
    if (c == '"') return text;
    if (c != '\\') {
      text.push_back(c);
      continue;
    }
    char escaped = json[++i];
    switch (escaped) {
      case 'n':
        text.push_back('\n');
        break;
      case 'r':
        text.push_back('\r');
        break;
      case 't':
        text.push_back('\t');
        break;
      case 'u':
        text.push_back(static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16)));
        i += 4;
        break;
      default:
        text.push_back(escaped);
    }
  }
  throw std::runtime_error("unterminated string in " + json);
}

}  // namespace expected

#endif
