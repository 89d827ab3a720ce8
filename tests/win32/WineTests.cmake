# Running the cross-built tests under Wine: every test gets the same private
# prefix in the build folder, prepared once by the fixture test wine_prefix.
set(TELLAN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(TELLAN_WINE_ENVIRONMENT
  "WINEPREFIX=${TELLAN_WINEPREFIX}"
  "WINEDEBUG=-all"
  "WINEDLLOVERRIDES=mscoree,mshtml=")

# The shipping build's programs are 32-bit: they run as WOW64 processes of the
# 64-bit prefix, through Wine's 32-bit loader. On a machine whose kernel runs
# no 32-bit programs that loader cannot start, and every one of those tests
# ends with this status, which ctest reports as skipped, never as passed.
set(TELLAN_WINE_SKIP_STATUS 77)
set(wine_skip_options)
set(wine_prefix_skip_options)
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(wine_skip_options --skip-unrunnable ${TELLAN_WINE_SKIP_STATUS})
  set(wine_prefix_skip_options ${CMAKE_CROSSCOMPILING_EMULATOR} ${TELLAN_WINE_SKIP_STATUS})
endif()

# The loader of this build's programs (wine for i686, wine64 for x64), for
# the tests that start one themselves. The test programs are started through
# a launcher that starts one again when Wine died before its main ran (see
# wine-launch.sh).
set(TELLAN_WINE_LOADER ${CMAKE_CROSSCOMPILING_EMULATOR})
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    bash ${CMAKE_CURRENT_LIST_DIR}/wine-launch.sh ${wine_skip_options} ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()

# The prefix, and a session whose desktop stays open from the first test to
# the last (tests/win32/HoldDesktop.c); the session is ended after the last.
set(hold_desktop_options)
if(TELLAN_WINE_LOADER)
  set(hold_desktop_options --hold-desktop ${TELLAN_WINE_LOADER} $<TARGET_FILE:tellan_hold_desktop>)
endif()
add_test(NAME wine_prefix
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh ${hold_desktop_options}
          ${TELLAN_WINEPREFIX} ${wine_prefix_skip_options})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine LABELS wine
  SKIP_RETURN_CODE ${TELLAN_WINE_SKIP_STATUS})
add_test(NAME wine_session_end COMMAND sh -c "wineserver -k 2>/dev/null; exit 0")
set_tests_properties(wine_session_end PROPERTIES FIXTURES_CLEANUP wine LABELS wine
  ENVIRONMENT "${TELLAN_WINE_ENVIRONMENT}")

# Gives a test the prefix and the fixture that prepares it.
function(tellan_wine_environment test)
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "${TELLAN_WINE_ENVIRONMENT}"
    FIXTURES_REQUIRED wine
    SKIP_RETURN_CODE ${TELLAN_WINE_SKIP_STATUS}
    TIMEOUT 600)
endfunction()

# An end-to-end test of the Windows program under Wine: the prefix, the
# labels, any further environment, and the lock on the prefix's registry
# (HKLM), which these runs write the product's settings into.
#   tellan_wine_e2e_test(NAME COMMAND... [ENVIRONMENT VAR=VALUE...])
function(tellan_wine_e2e_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;ENVIRONMENT")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "e2e;wine")
  tellan_wine_environment(${name})
  if(arg_ENVIRONMENT)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${arg_ENVIRONMENT})
  endif()
  set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK wine_registry)
endfunction()
