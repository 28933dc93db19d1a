#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian packages that scripts/package.sh made in build-deb/: the binary package's
# fields, its file list, the stripped binary, the desktop entry and the metainfo; lintian on the
# source and binary packages; and, as root, the package's own tests (debian/tests) against it
# installed. Then installs the game from the same CMake build folder into a scratch prefix, as a
# player would into ~/.local, and checks that the install manifest lists every file and that the
# uninstall target leaves nothing of the game behind.
# Usage: scripts/check-package.sh [packages folder, default build-deb]
set -Eeuo pipefail
trap 'echo "check-package: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
out=${1:-build-deb}
build=$out/tumblo/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
[ -f "$build/CMakeCache.txt" ] || { echo "check-package: no build folder $build; run scripts/package.sh" >&2; exit 1; }
work=$(mktemp -d)
manifest=$build/install_manifest.txt
# The scratch install rewrites the folder's install manifest; a player's own install from this
# folder must still be removable afterwards, so its manifest is put back.
[ -f "$manifest" ] && cp "$manifest" "$work/manifest.kept"
restore() {
  if [ -f "$work/manifest.kept" ]; then cp "$work/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT

errors=0
problem() { echo "check-package: $*" >&2; errors=$((errors + 1)); }
same_lists() { # <what> <expected file> <found file> [<name of expected> <name of found>]
  if ! diff -u --label "${4:-expected}" --label "${5:-found}" "$2" "$3" >"$work/diff"; then
    problem "$1 differs:"
    cat "$work/diff" >&2
  fi
}

# --- The packages ---
version=$(dpkg-parsechangelog -l "$out/tumblo/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb=$out/tumblo_${version}_${arch}.deb
changes=$out/tumblo_${version}_${arch}.changes
for f in "$deb" "$changes" "$out/tumblo_${version}.dsc"; do
  [ -f "$f" ] || { echo "check-package: no $f; the folder holds: $(ls "$out")" >&2; exit 1; }
done

# Every source file in the source package names its licence in its first lines.
unlicensed=$(cd "$out/tumblo" && find . -path ./obj-\* -prune -o -path ./debian/.debhelper -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' -o -name CMakeLists.txt \) \
  -print | while read -r f; do head -3 "$f" | grep -q 'SPDX-License-Identifier: ' || echo "$f"; done)
[ -z "$unlicensed" ] || problem "source files without an SPDX licence line: $unlicensed"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tumblo ] || problem "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || problem "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || problem "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || problem "Section is '$(field Section)'"
[[ "$(field Maintainer)" == "Tumblo developers <"*">" ]] || problem "Maintainer is '$(field Maintainer)'"
depends=$(field Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
# Debian 13 renamed some libraries with a t64 ending and names the Qt ABI qt6-base-private-abi.
for p in fonts-noto-cjk qt6-translations-l10n qt6-wayland 'libqt6widgets6(t64)?' 'libqt6gui6(t64)?' \
  'libqt6core6(t64)?' 'libsdl2-2.0-0' libwayland-client0 'qt6-base-(private-)?abi'; do
  grep -qxE "$p" <<<"$depends" || problem "Depends lacks $p: $(field Depends)"
done
description=$(field Description)
[ -n "$(head -1 <<<"$description")" ] || problem "Description has no summary"
[ "$(wc -l <<<"$description")" -ge 2 ] || problem "Description has no long description"
# Nothing runs at install or removal, so nothing is made that apt-get remove would leave behind.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/control.found"
printf '%s\n' control md5sums >"$work/control.expected"
same_lists "control archive" "$work/control.expected" "$work/control.found"

# Every entry with its mode, owner and link target; directories only where the files need them.
{
  echo "lrwxrwxrwx root/root ./usr/games/tumblo -> ../lib/tumblo/tumblo"
  echo "-rwxr-xr-x root/root ./usr/lib/tumblo/tumblo"
  echo "-rw-r--r-- root/root ./usr/lib/tumblo/pads/libtumblo_pads.so"
  echo "-rw-r--r-- root/root ./usr/share/applications/tumblo.desktop"
  echo "-rw-r--r-- root/root ./usr/share/doc/tumblo/changelog.gz"
  echo "-rw-r--r-- root/root ./usr/share/doc/tumblo/copyright"
  for size in 16 32 48 64 128 256; do
    echo "-rw-r--r-- root/root ./usr/share/icons/hicolor/${size}x${size}/apps/tumblo.png"
  done
  echo "-rw-r--r-- root/root ./usr/share/lintian/overrides/tumblo"
  echo "-rw-r--r-- root/root ./usr/share/man/man6/tumblo.6.gz"
  echo "-rw-r--r-- root/root ./usr/share/metainfo/io.github.tumblo.tumblo.metainfo.xml"
} >"$work/files"
awk '{ print $3 }' "$work/files" | while read -r path; do
  while path=$(dirname "$path"); [ "$path" != . ]; do echo "drwxr-xr-x root/root $path/"; done
done >"$work/dirs"
echo "drwxr-xr-x root/root ./" >>"$work/dirs"
sort -u -k3 "$work/files" "$work/dirs" >"$work/entries.expected"
dpkg-deb -c "$deb" | awk '{ $3 = $4 = $5 = ""; print }' | tr -s ' ' | sort -k3 >"$work/entries.found"
same_lists "package contents" "$work/entries.expected" "$work/entries.found"

# Debian's own rules on the source and the binary package: lintian, pedantic and with its
# information tags, may say nothing that is not overridden with a reason in debian/.
# The package follows the policy of the newest Debian release, which an older lintian does not know.
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
  --suppress-tags newer-standards-version "$changes" >"$work/lintian" 2>&1 || true
if grep -E '^[EWIPX]: ' "$work/lintian" >"$work/lintian.bad"; then
  problem "lintian --pedantic:"
  cat "$work/lintian.bad" >&2
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
for binary in tumblo pads/libtumblo_pads.so; do
  file "$root/usr/lib/tumblo/$binary" | grep -q ', stripped' \
    || problem "$binary is not stripped: $(file -b "$root/usr/lib/tumblo/$binary")"
done
desktop=$root/usr/share/applications/tumblo.desktop
validate_desktop() { # desktop-file-validate passes warnings with status 0
  if ! desktop-file-validate "$1" >"$work/validate" 2>&1 || grep -Eq 'error:|warning:' "$work/validate"; then
    problem "desktop-file-validate $1:"
    cat "$work/validate" >&2
  fi
}
validate_desktop "$desktop"
grep -qx 'Exec=/usr/games/tumblo' "$desktop" || problem "desktop entry: $(grep ^Exec= "$desktop")"
if ! appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/validate" 2>&1; then
  problem "appstreamcli validate:"
  cat "$work/validate" >&2
fi
grep -q '<launchable type="desktop-id">tumblo.desktop</launchable>' "$root"/usr/share/metainfo/*.xml \
  || problem "the metainfo does not launch tumblo.desktop"

# --- The installed package's own tests (debian/tests), on this machine with autopkgtest's null
# runner: that installs the package for real, so only as root and where the game is not installed
# already; the package is purged afterwards.
if [ "$(id -u)" -ne 0 ]; then
  echo "check-package: not root; the package's own tests not run (scripts/debian-check.sh runs them)" >&2
elif dpkg-query -W -f='${Status}' tumblo 2>/dev/null | grep -q "install ok installed"; then
  echo "check-package: tumblo is installed here; the package's own tests not run over it" >&2
else
  # The desktop tests (debian/tests/desktop) build the suite's desktop part from the source: the
  # test command has just run that part from this same build.
  if ! autopkgtest --output-dir="$work/autopkgtest" --skip-test=desktop "$deb" "$out/tumblo/" -- null \
    >"$work/autopkgtest.log" 2>&1; then
    cat "$work/autopkgtest.log" >&2
    problem "autopkgtest failed"
  else
    echo "check-package: the package's own tests (debian/tests) pass against it installed"
  fi
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tumblo >"$work/purge.log" 2>&1 \
    || { cat "$work/purge.log" >&2; problem "apt-get purge tumblo failed"; }
  [ ! -e /usr/lib/tumblo ] || problem "/usr/lib/tumblo is left after purge: $(ls -A /usr/lib/tumblo)"
fi

# --- Per-user install and uninstall, into a prefix with a space as a home folder may have ---
prefix="$work/home of player/.local"
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; problem "cmake --install failed"; }
sort "$manifest" >"$work/manifest"
find "$prefix" ! -type d | sort >"$work/installed"
same_lists "install_manifest.txt" "$work/installed" "$work/manifest" "installed files" install_manifest.txt
[ -x "$prefix/bin/tumblo" ] && [ "$(readlink "$prefix/bin/tumblo")" = ../lib/tumblo/tumblo ] \
  || problem "the launcher $prefix/bin/tumblo does not lead to the game"
validate_desktop "$prefix/share/applications/tumblo.desktop"
gzip -t "$prefix/share/man/man6/tumblo.6.gz" 2>/dev/null || problem "no manual page under the prefix"
grep -qxF "Exec=\"$prefix/bin/tumblo\"" "$prefix/share/applications/tumblo.desktop" \
  || problem "per-user desktop entry: $(grep ^Exec= "$prefix/share/applications/tumblo.desktop")"
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 \
  || { cat "$work/uninstall.log" >&2; problem "the uninstall target failed"; }
left=$(find "$prefix" ! -type d -o -name tumblo)
[ -z "$left" ] || problem "left after uninstall: $left"

if ((errors)); then
  echo "check-package: $errors problem(s)" >&2
  exit 1
fi
echo "check-package: $(basename "$deb"), its source package and the per-user install are as expected"
