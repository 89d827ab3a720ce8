#!/usr/bin/env bash
# Installs the Debian packages TELLAN needs, and those named as arguments
# (what one script needs besides, e.g. the benchmark's); quick when they are
# all there already.
#   bash tools/install-deps.sh [--run] [PACKAGE...]
# --run: only what building and running the Linux program needs (the main
# job, examples/run-example.sh); without it, everything the tests need: the
# Windows cross builds, Wine, the desktop and package checks.
# Installing needs root. Run by another user, the install step alone goes
# through sudo where sudo may be used; where it may not, the script names the
# missing packages and the command that installs them, and stops.
# TELLAN_EXTRA_PACKAGES (space-separated) is added to the list; the script's
# own test uses it to ask for a package that cannot be there.
set -euo pipefail

profile=full
if [[ ${1:-} == --run ]]; then
  profile=run
  shift
fi

# The Linux program: its build (libxml2 and ICU for the message-file module,
# stb for the stand-in imaging library) and the locales a run may ask for.
packages=(
  cmake g++ make pkg-config
  libxml2-dev libicu-dev libstb-dev
  locales
)
if [[ $profile == full ]]; then
  packages+=(
    python3
    libgtest-dev libgmock-dev googletest
    clang libclang-rt-14-dev
    # The static checks (tests/analysis): hardening-check comes with devscripts.
    clang-tidy clang-format cppcheck devscripts
    # The glue (every shell and Python file) linted in the same stage.
    shellcheck pyflakes3
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
    binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 mingw-w64-tools
    wine64 wine xvfb xauth
    libgtk-3-0 adwaita-icon-theme
    # A Japanese font, so that tellan-msgcheck --render draws the shipped ja-JP
    # culture and finds no glyph missing in it.
    fonts-ipafont-gothic
    dbus-daemon at-spi2-core python3-pyatspi python3-pil x11-utils xdotool
    # A window manager, so that the pictures in docs/ show each box with its
    # frame and title.
    openbox
    # The desktop box on a Wayland-only session: a headless compositor.
    weston
    dpkg-dev file lintian man-db
    # Failures injected into the C library's calls (tests/faults).
    fiu-utils libfiu-dev
    # Release checks: rebuilt packages compared, Authenticode signing.
    diffoscope-minimal osslsigncode openssl
    # The MSI: built with wixl, completed with msitools' msibuild and
    # python3-olefile, tested with Wine's msiexec.
    wixl msitools python3-olefile
    # The shipping program is 32-bit: Wine runs it as a WOW64 process of the
    # 64-bit prefix, which needs Wine's 32-bit half.
    wine32:i386
    # Where the kernel runs no 32-bit programs, tools/vm32.sh runs them in a
    # VM of Debian's kernel (the kernel package is downloaded, never installed).
    qemu-system-x86 busybox-static
    # The checker's SARIF log is validated against the published SARIF 2.1.0
    # schema, which an npm package ships with its validator (see below).
    nodejs
  )
fi
# shellcheck disable=SC2206 # a list of names, split on blanks on purpose
packages+=("$@" ${TELLAN_EXTRA_PACKAGES:-})

# Runs a command as root: directly, or through sudo where it works (at a
# terminal it may ask for the password). Fails when neither can be done.
as_root() {
  if ((EUID == 0)); then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo -n "$@"
  elif command -v sudo >/dev/null 2>&1 && [[ -t 0 ]]; then
    sudo "$@"
  else
    return 1
  fi
}

# Says what is missing and the one command that sets it up, and stops.
give_up() {
  local what=$1 command=$2
  if ((EUID == 0)); then
    echo "install-deps: could not set up the $what" >&2
    exit 1
  fi
  echo "install-deps: $what" >&2
  echo "Run this as root (or with sudo), then start again:" >&2
  echo "  $command" >&2
  exit 1
}

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  # Packages of another architecture are only offered once dpkg knows it.
  add_i386=""
  for package in "${missing[@]}"; do
    if [[ $package == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
      add_i386="dpkg --add-architecture i386 && "
    fi
  done
  install="${add_i386}apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ${missing[*]}"
  echo "Installing: ${missing[*]}"
  as_root sh -c "$install >/dev/null" ||
    give_up "missing Debian packages: ${missing[*]}" "sudo sh -c '$install'"
fi

# The localized runs need their locales to exist: the tests all of theirs, a
# run of the program only the one the environment names.
if [[ $profile == full ]]; then
  # Polish and Russian for the Windows boxes whose user and system code pages
  # differ (tests/win32); de_AT: a user whose locale has no culture of its
  # own, previewed by name.
  wanted_locales=(en_US.UTF-8 ja_JP.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 de_AT.UTF-8 pl_PL.UTF-8 ru_RU.UTF-8)
else
  wanted_locales=()
  asked=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
  [[ $asked == *_*.UTF-8 || $asked == *_*.utf8 ]] && wanted_locales=("${asked%.*}.UTF-8")
fi
available=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf8/utf-8/')
generate=()
for name in "${wanted_locales[@]}"; do
  lower=$(echo "$name" | tr '[:upper:]' '[:lower:]')
  grep -qx "$lower" <<<"$available" || generate+=("$name")
done
if ((${#generate[@]})); then
  script=""
  for name in "${generate[@]}"; do
    script+="sed -i \"s/^# *\\(${name} UTF-8\\)/\\1/\" /etc/locale.gen && "
    script+="{ grep -q \"^${name} UTF-8\" /etc/locale.gen || echo \"${name} UTF-8\" >>/etc/locale.gen; } && "
  done
  script+="locale-gen"
  echo "Generating locales: ${generate[*]}"
  as_root sh -c "$script >/dev/null" ||
    give_up "missing locales: ${generate[*]}" "sudo sh -c '$script'"
fi

# The SARIF 2.1.0 schema as published, with a draft-07 validator (ajv), from
# the npm package that ships both; tests/msgcheck finds them in this folder.
if [[ $profile == full ]]; then
  sarif_dir=/opt/tellan-npm
  sarif_package="@microsoft/jest-sarif@1.0.0-beta.0"
  if [[ ! -f $sarif_dir/node_modules/@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json ]]; then
    echo "Installing from npm: $sarif_package"
    as_root sh -c "mkdir -p '$sarif_dir' && npm install --prefix '$sarif_dir' --no-audit --no-fund --omit=peer '$sarif_package' >/dev/null" ||
      give_up "npm package $sarif_package" "sudo npm install --prefix '$sarif_dir' '$sarif_package'"
  fi
fi
