#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and be tested, where they are missing,
# and any more named on the command line (scripts/orca-check.sh asks for the screen reader).
set -euo pipefail
packages=(cmake make g++ pkg-config qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-translations-l10n qt6-wayland
          # the Chinese and Japanese locales, under which the glyph forms are checked
          locales-all
          fonts-noto-cjk libgtest-dev libgmock-dev clang libclang-rt-14-dev valgrind
          libx11-dev libxkbcommon-dev libxcb1-dev libwayland-dev libsdl2-dev
          # real desktops for the tests that need one: X with a window manager, and Wayland
          xvfb xauth openbox xfwm4 kwin-x11 kwin-style-breeze mutter dbus-daemon weston x11-utils xdotool
          # the accessibility bus and its Python reader, for the screen reader's view of the game
          at-spi2-core python3-pyatspi
          # building and checking the Debian package
          dpkg-dev debhelper fakeroot file desktop-file-utils appstream lintian autopkgtest "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
