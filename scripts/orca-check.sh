#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a scripted game under the Orca screen reader on a virtual X display and prints what Orca
# spoke, from its debug log. Not part of the test suite: Orca is large and its speech is read, not
# judged. Usage: scripts/orca-check.sh [build folder, default build-orca]
set -Eeuo pipefail
trap 'echo "orca-check: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
build=${1:-build-orca}
scripts/setup.sh orca
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target tumblo_orca_game
game=$(realpath "$build/tests/access/tumblo_orca_game")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/orca.log
# Orca's own settings start fresh, in a home of its own.
mkdir -p "$work/home"
env -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" GAME="$game" LOG="$log" \
  dbus-run-session -- bash -c '
    set -u
    Xvfb :77 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
    export DISPLAY=:77
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 & wm=$!
    # GTK and Qt programs alike speak to the accessibility bus, which this session starts.
    gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null || true
    # Without a sound card speech-dispatcher can stall Orca; the log records each phrase either way.
    orca --replace --disable speech --debug-file "$LOG" >"$LOG.err" 2>&1 & orca=$!
    sleep 6
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$GAME" > "$LOG.game"
    sleep 3
    # Orca writes its log through a buffer: it has to end by itself to write the last of it.
    kill $orca 2>/dev/null
    for _ in $(seq 100); do kill -0 $orca 2>/dev/null || break; sleep 0.1; done
    kill -9 $orca 2>/dev/null
    kill $wm $xvfb 2>/dev/null
    wait 2>/dev/null
  '
echo "Steps of the game:"
cat "$log.game"
echo
echo "What Orca spoke (its debug log's speech lines):"
grep -E "SPEECH OUTPUT: '.+'|bad content sent to speak" "$log" | sed -E 's/^[0-9:. ]+ - //'
if [ -n "${ORCA_LOG_COPY:-}" ]; then cp "$log" "$ORCA_LOG_COPY"; cp "$log.err" "$ORCA_LOG_COPY.err"; fi
