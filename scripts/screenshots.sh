#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and its screenshot driver, then takes the README's pictures on a virtual X display.
# Usage: scripts/screenshots.sh [output folder, default docs/screenshots]
set -Eeuo pipefail
trap 'echo "screenshots: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
scripts/setup.sh --play
out=${1:-docs/screenshots}
build=${TUMBLO_SCREENSHOTS_BUILD:-build-screenshots}
# The driver's own project pulls in the game, so this works whatever the main build holds.
cmake -S tools/screenshots -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target tumblo tumblo_screenshots
# A real X server, not the offscreen platform the tests use.
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/tumblo_screenshots" "$out"
