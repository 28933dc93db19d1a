#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs atspi_check.py against the game on a virtual X display, inside a private session bus that
# starts the accessibility bus on demand. Qt's offscreen platform has no accessibility bridge, so
# the game runs under X. Usage: atspi_bus_test.sh <game> <check script>
set -u
game=$1
script=$2
for tool in xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "TUMBLO-SKIP: $tool is not installed"
    exit 77 # CTest's skip code for every test here
  fi
done
export QT_QPA_PLATFORM=xcb
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
# Nothing of the player's session: the bus, and the accessibility bus it starts, are this test's.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$script" "$game"
