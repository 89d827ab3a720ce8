# The built-in texts the tests expect, from tests/data/built-in-messages.json,
# compiled into every test program as a generated header
# (common/BuiltInMessagesFixture.h), so that the Windows tests under Wine need
# no path to the file at run time.
#   tellan_built_in_messages_header(JSON HEADER)
function(tellan_built_in_messages_header json header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
  file(READ ${json} document)
  string(JSON count LENGTH "${document}" messages)
  math(EXPR last "${count} - 1")
  set(rows "")
  foreach(index RANGE ${last})
    string(JSON key GET "${document}" messages ${index} key)
    string(JSON id GET "${document}" messages ${index} id)
    string(JSON text GET "${document}" messages ${index} text)
    # As a C++ string literal.
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(APPEND rows "    {\"${key}\", ${id}, \"${text}\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT
"// Generated from tests/data/built-in-messages.json by
// tests/common/BuiltInMessages.cmake: edit the JSON file, not this one.
#ifndef TELLAN_TESTS_COMMON_BUILTINMESSAGESFIXTURE_H
#define TELLAN_TESTS_COMMON_BUILTINMESSAGESFIXTURE_H

namespace fixture {

struct BuiltInMessageRow {
  const char* key;
  int stringId;
  const char* text;
};

inline constexpr BuiltInMessageRow kBuiltInMessages[] = {
@rows@};

}  // namespace fixture

#endif
")
endfunction()
