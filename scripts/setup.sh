#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and be tested, where they are missing.
set -euo pipefail
packages=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-wayland
          fonts-noto-cjk libgtest-dev libgmock-dev clang libclang-rt-14-dev valgrind
          libx11-dev libxkbcommon-dev libxcb1-dev libsdl2-dev
          # real desktops for the tests that need one: X with a window manager, and Wayland
          xvfb xauth openbox xfwm4 dbus-daemon weston x11-utils xdotool
          # building and checking the Debian package
          dpkg-dev debhelper fakeroot file desktop-file-utils appstream lintian autopkgtest)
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
