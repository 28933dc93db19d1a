#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages from debian/ with dpkg-buildpackage, as a packager
# does, into build-deb/; the binary package, tumblo_<version>_<arch>.deb, is copied into the
# project folder.
#
# The build runs in build-deb/tumblo/, a copy of the files git knows of (committed or not), so the
# source package holds no build folder; CMake's build folder stays there afterwards, in
# build-deb/tumblo/obj-<GNU type>. DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES are passed on as they
# are: nocheck skips the tests run at build time.
set -Eeuo pipefail
trap 'echo "package: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
scripts/setup.sh
out=build-deb
rm -rf --one-file-system "$out"
mkdir -p "$out/tumblo"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi; done
else
  find . -path './build*' -prune -o -path ./out -prune -o ! -type d -printf '%P\0'
fi | tar --null -T - -cf - | tar -xf - -C "$out/tumblo"
(cd "$out/tumblo" && dpkg-buildpackage -us -uc) || { echo "package: dpkg-buildpackage failed in $out/tumblo" >&2; exit 1; }
deb=$(find "$out" -maxdepth 1 -name "tumblo_*_$(dpkg --print-architecture).deb")
[ -n "$deb" ] || { echo "package: dpkg-buildpackage made no binary package in $out" >&2; exit 1; }
cp "$deb" .
echo "Built $(basename "$deb"); install it with: sudo apt-get install ./$(basename "$deb")"
