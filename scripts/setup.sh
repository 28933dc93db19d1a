#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the game needs, where they are missing, on Debian 13 or 12.
#   scripts/setup.sh [--play] [package...]
# With --play only what building and playing the game needs; without it also what the tests, the
# benchmarks, the fuzzer and the package checks need. Any packages named are installed too
# (scripts/orca-check.sh asks for the screen reader).
set -euo pipefail
play=(cmake make g++ pkgconf qt6-base-dev qt6-base-private-dev qt6-translations-l10n qt6-wayland
      fonts-noto-cjk libxcb1-dev libxkbcommon-dev libwayland-dev libsdl2-dev)
tests=(libgtest-dev clang valgrind
       # real desktops for the tests that need one: X with a window manager, and Wayland
       xvfb xauth openbox xfwm4 kwin-x11 kwin-style-breeze mutter dbus-daemon weston sway x11-utils xdotool
       # the accessibility bus and its Python reader, for the screen reader's view of the game
       at-spi2-core python3-pyatspi
       # every locale, so the suite also runs where a Chinese or Japanese locale is present
       locales-all
       # building and checking the Debian package
       dpkg-dev debhelper fakeroot file desktop-file-utils appstream lintian autopkgtest)
packages=("${play[@]}")
all=1
if [ "${1:-}" = --play ]; then
  shift
  all=
else
  packages+=("${tests[@]}")
fi
packages+=("$@")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Root installs as it is; anyone else through sudo, which would drop DEBIAN_FRONTEND if it were set
# outside it.
as_root=(env DEBIAN_FRONTEND=noninteractive)
updated=
install() { # <package...>: those missing
  local missing=() p
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  ((${#missing[@]})) || return 0
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: these packages are missing and only root can install them: ${missing[*]}" >&2
      echo "setup: run this as root, or install them, or install sudo" >&2
      exit 1
    fi
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
  fi
  if [ -z "$updated" ]; then
    "${as_root[@]}" apt-get update -qq || { echo "setup: apt-get update failed" >&2; exit 1; }
    updated=1
  fi
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    || { echo "setup: apt-get install failed for: ${missing[*]}" >&2; exit 1; }
}

install "${packages[@]}"
# The fuzzer and the sanitizers under clang want clang's own runtime, whose package carries the
# version of the clang installed.
if [ -n "$all" ]; then
  clang_major=$(clang -dumpversion | cut -d. -f1)
  [ -n "$clang_major" ] || { echo "setup: cannot tell the version of clang" >&2; exit 1; }
  install "libclang-rt-$clang_major-dev"
fi
