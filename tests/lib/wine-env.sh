# shellcheck shell=sh
# Wine's settings for every test run, for scripts to source (POSIX sh): no
# debugging output, and no offer to install Mono or Gecko, which no test
# needs. WINEPREFIX stays the script's own.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG WINEDLLOVERRIDES
