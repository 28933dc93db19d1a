#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (RelWithDebInfo, in build-bench) if needed, runs them once and prints the figures.
# Benchmarks only measure: nothing here passes or fails on speed.
#
#   scripts/bench.sh            all figures, in about five to six minutes
#   ROUNDS=21 scripts/bench.sh  more start-up rounds per platform (default 15)
#   OPEN_ROUNDS=15 scripts/bench.sh  more first openings of each window (default 9)
#   BENCH_RAW=1 scripts/bench.sh  also prints every raw figure as key=value
#   WAKE_SECONDS=5 scripts/bench.sh  a shorter measure of each idle state (default 20)
#   SOAK_GAMES=200000 STORM_ACTIONS=30000 scripts/bench.sh  also the long engine soak and window storm
set -Eeuo pipefail
trap 'echo "bench: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-bench
rounds=${ROUNDS:-15}
open_rounds=${OPEN_ROUNDS:-9}
jobs=$(nproc)

for tool in cmake valgrind xvfb-run; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done

echo "Building the benchmarks in $build ..." >&2
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake -S . -B "$build" -DTUMBLO_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs" --target tumblo bench_play bench_startup bench_timer \
  bench_minimal_window tumblo_bench_probe tumblo_pads >/dev/null

tumblo=$build/ui/play/tumblo
bench=$build/bench
probe=$bench/libtumblo_bench_probe.so
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
out=$work/figures

# On the screen when there is one, else on a virtual X server.
if [ -n "${DISPLAY:-}" ]; then
  screen="xcb on $DISPLAY"
  on_screen() { QT_QPA_PLATFORM=xcb "$@"; }
else
  screen="xcb on Xvfb"
  on_screen() { QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
fi
offscreen() { QT_QPA_PLATFORM=offscreen "$@"; }
# Prefixes every key=value line of a run; a run that fails leaves its figures as n/a.
tagged() {
  local tag=$1; shift
  { "$@" 2>/dev/null || echo "bench: failed: $*" >&2; } | sed -n "s/^\([a-z0-9_.]*=\)/$tag\1/p" >>"$out"
}

echo "Start-up and memory, $rounds rounds on each platform ..." >&2
tagged xcb. on_screen "$bench/bench_startup" "$rounds" 300 "$probe" tumblo "$tumblo" \
  minimal "$bench/bench_minimal_window"
tagged off. offscreen "$bench/bench_startup" "$rounds" 300 "$probe" tumblo "$tumblo" \
  minimal "$bench/bench_minimal_window"

# The windows the menu opens, each first opened in a program of its own; names as printed.
captions=("最高纪录(&S)..." "开局设定(&T)..." "方块类型(&B)..." "帮助内容(&C)..." "关于游戏(&A)..."
          "方块颜色(&C)...")
names=("records" "start settings" "piece set" "help" "about" "colour chooser")
echo "First opening of each window, $open_rounds rounds on each platform ..." >&2
# The records window creates its file beside the program; the bench's copy, not the player's.
tagged xcb. on_screen "$bench/bench_startup" --open "$open_rounds" 100 "$probe" "$tumblo" "${captions[@]}"
tagged off. offscreen "$bench/bench_startup" --open "$open_rounds" 100 "$probe" "$tumblo" "${captions[@]}"

echo "Fall step cost, under callgrind and natively ..." >&2
(cd "$work" && offscreen valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
  --callgrind-out-file="$work/cg.out" "$bench/bench_play" step 150 >"$work/step.txt" 2>/dev/null) ||
  echo "bench: failed: bench_play step under callgrind" >&2
sed -n 's/^step\./cg.step./p' "$work/step.txt" >>"$out"
for dump in "$work"/cg.out.[0-9]*; do
  [ -f "$dump" ] || continue
  awk '/^desc: Trigger: Client Request:/ {name=$5} /^totals:/ {total=$2}
       END {if (name != "") print "cg." name "=" total}' "$dump" >>"$out"
done
tagged "" offscreen "$bench/bench_play" step 150

echo "Key latency, fall timer, CPU while idle and falling ..." >&2
tagged "" on_screen "$bench/bench_play" keys 100
tagged "" "$bench/bench_timer" 300
tagged "" on_screen "$bench/bench_play" cpu 10

declare -A F
while IFS='=' read -r key value; do F[$key]=$value; done <"$out"
get() { echo "${F[$1]:-n/a}"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "n/a" && b != "n/a" && b + 0 > 0) printf "%.2f", a / b; else print "n/a" }'; }
mb() { awk -v k="$1" 'BEGIN { if (k == "n/a") print k; else printf "%.1f MB", k / 1024 }'; }
kinstr() { awk -v t="$1" -v n="$2" 'BEGIN { if (t == "n/a" || n == "n/a" || n + 0 <= 0) print "n/a"; else printf "%.1f k", t / n / 1000 }'; }
row() { printf '%-40s %13s %13s %7s   %s\n' "$@"; }

steps=$(get cg.step.steps)
cg_plain=$(get cg.step-nobanner); cg_banner=$(get cg.step-banner); cg_base=$(get cg.baseline)

echo
echo "Tumblo benchmarks, $(date '+%Y-%m-%d %H:%M %Z') on $(nproc) CPUs, $(uname -r)"
row "Measure" "Tumblo" "Baseline" "Ratio" "Goal"
for p in xcb off; do
  label=$([ $p = xcb ] && echo "$screen" || echo offscreen)
  row "Start-up to first paint ($label)" "$(get $p.startup.tumblo.ms) ms" \
    "$(get $p.startup.minimal.ms) ms" \
    "$(ratio "$(get $p.startup.tumblo.ms)" "$(get $p.startup.minimal.ms)")" "<= 1.10 x minimal window"
done
for p in xcb off; do
  label=$([ $p = xcb ] && echo "$screen" || echo offscreen)
  row "Peak memory ($label)" "$(mb "$(get $p.memory.tumblo.kb)")" \
    "$(mb "$(get $p.memory.minimal.kb)")" \
    "$(ratio "$(get $p.memory.tumblo.kb)" "$(get $p.memory.minimal.kb)")" "<= 1.10 x minimal window"
done
for p in xcb off; do
  label=$([ $p = xcb ] && echo "$screen" || echo offscreen)
  row "Peak, all windows opened ($label)" "$(mb "$(get $p.memory.opened.kb)")" \
    "$(mb "$(get $p.memory.minimal.kb)")" \
    "$(ratio "$(get $p.memory.opened.kb)" "$(get $p.memory.minimal.kb)")" "(no goal; the game's whole set)"
done
row "Fall step + repaint, instructions" "$(kinstr "$cg_plain" "$steps")" \
  "$(kinstr "$cg_base" "$steps")" "$(ratio "$cg_plain" "$cg_base")" "<= 1.00 x drawing the cells"
row "  the same, level banner up" "$(kinstr "$cg_banner" "$steps")" \
  "$(kinstr "$cg_base" "$steps")" "$(ratio "$cg_banner" "$cg_base")" "<= 1.00 x drawing the cells"
row "  CPU time per step, median" "$(get step.nobanner.cpu_median_us) us" \
  "$(get step.baseline.cpu_median_us) us" \
  "$(ratio "$(get step.nobanner.cpu_median_us)" "$(get step.baseline.cpu_median_us)")" ""
row "  CPU time per step, banner up" "$(get step.banner.cpu_median_us) us" \
  "$(get step.baseline.cpu_median_us) us" \
  "$(ratio "$(get step.banner.cpu_median_us)" "$(get step.baseline.cpu_median_us)")" ""
echo "  ($steps steps, $(get cg.step.cells_per_step) changed cells per step on average;" \
  "baseline: one window drawing the same cells)"
row "Key press to repaint, median / p99" \
  "$(get keys.latency.median_ms) / $(get keys.latency.p99_ms) ms" "" "" \
  "($(get keys.measured) moves, $screen)"
row "Fall timer at 30 ms, period median / p99" \
  "$(get timer.period.median) / $(get timer.period.p99) ms" "" "" "30 ms"
row "  early ticks (< 30 ms after handler end)" "$(get timer.early) of $(get timer.ticks)" "" "" \
  "0 (shortest gap $(get timer.gap.min) ms)"
row "CPU per minute, paused" "$(get cpu.paused.ms_per_min) ms" "" "" ""
row "CPU per minute, after a game over" "$(get cpu.gameover.ms_per_min) ms" "" "" ""
row "CPU per minute, falling at level 9" "$(get cpu.level9.ms_per_min) ms" "" "" \
  "($(get cpu.level9.paints_per_s) repaints/s)"
echo "  (start-up: medians of $(get xcb.startup.tumblo.runs) interleaved runs per program and platform;" \
  "memory: peak resident size, ru_maxrss)"
echo
echo "First opening of each window: menu command to its first paint flushed (median / p99 ms; goal < 50 ms),"
echo "a later opening, and the peak memory of a program that opened only that window"
orow() { printf '%-16s %15s %15s %9s   %15s %15s %9s\n' "$@"; }
orow "Window" "first ($([ -n "${DISPLAY:-}" ] && echo X || echo Xvfb))" "later" "peak" \
  "first (offscr.)" "later" "peak"
for i in "${!names[@]}"; do
  n=$((i + 1))
  cells=()
  for p in xcb off; do
    cells+=("$(get $p.open.$n.first.median_ms) / $(get $p.open.$n.first.p99_ms)"
            "$(get $p.open.$n.later.median_ms) / $(get $p.open.$n.later.p99_ms)"
            "$(mb "$(get $p.open.$n.memory_kb)")")
  done
  orow "${names[$i]}" "${cells[@]}"
done
echo "  (each first opening in a program of its own, $(get xcb.open.1.runs) runs per window and platform;" \
  "p99 by nearest rank, so the slowest run below 100 runs)"

# ---- Wake-ups while nothing moves ------------------------------------------------------------
# Context switches of all the game's threads, ended ones included, each state measured for
# WAKE_SECONDS (default 20) a second after it was entered, beside the bare window's; and the CPU.
wake_seconds=${WAKE_SECONDS:-20}
echo "Wake-ups while idle, $wake_seconds s for each of 9 states and the minimal window ..." >&2
tagged "" on_screen "$bench/bench_play" wakeups "$wake_seconds"
tagged "" on_screen "$bench/bench_minimal_window" --wakeups "$wake_seconds"
while IFS='=' read -r key value; do F[$key]=$value; done <"$out"
echo
echo "Wake-ups while nothing moves, per 20 s ($screen), and CPU per minute"
wrow() { printf '%-40s %13s %13s %9s   %s\n' "$@"; }
wrow "State" "Wake-ups" "Bare window" "CPU/min" "Goal"
wake_states=(waiting paused gameover records settings pieces help about colour)
wake_names=("Before the first game" "Paused" "After a game over" "Records window open"
            "Start settings window open" "Piece set window open" "Help window open"
            "About window open" "Colour chooser open")
for i in "${!wake_states[@]}"; do
  s=${wake_states[$i]}
  wrow "${wake_names[$i]}" "$(get wake.$s.per_20s)" "$(get wake.minimal.per_20s)" \
    "$(get wake.$s.cpu_ms_per_min) ms" "0 (at most 10)"
done
echo "  (windows opened over a running game; the count includes the bench's own wake-up at the end)"


# --- Game controllers: a virtual pad, on the screen; a section of its own ---
echo "Game controller: button to repaint, wake-ups with and without a pad, a flooding pad ..." >&2
pad_out=$work/pad-figures
on_screen "$bench/bench_play" pad 100 2>/dev/null >"$pad_out" || echo "bench: failed: bench_play pad" >&2
pad() { sed -n "s/^pad\.$1=//p" "$pad_out" | head -1 | grep . || echo n/a; }
echo
echo "Game controller (SDL virtual pad, a socket pair as its device node, $screen)"
row "Button press to repaint, median / p99" "$(pad latency.median_ms) / $(pad latency.p99_ms) ms" \
  "" "" "($(pad measured) moves; read when the node has data)"
row "Wake-ups per $(pad wake.seconds) s, before a game, no pad" "$(pad wake.waiting_nopad)" "" "" \
  "(context switches, every thread)"
row "  the same, a pad connected, untouched" "$(pad wake.waiting_pad)"
row "  paused, a pad connected, untouched" "$(pad wake.paused_pad)"
row "  paused, the pad unplugged" "$(pad wake.paused_nopad)" "" "" "(controller layer still loaded)"
row "  paused, a pad without a node" "$(pad wake.paused_clockpad)" "" "" "(read every 100 ms)"
row "Flooding pad: reads per s" "$(pad flood.reads_per_s)" "" "" \
  "(node has data every ms; at most 1 per 15 ms)"
row "  main thread wake-ups per s" "$(pad flood.main_wakeups_per_s)"
[ -z "${BENCH_RAW:-}" ] || sort "$out" "$pad_out"

# Long proofs, on request: SOAK_GAMES=200000 plays that many bot games through the engine with
# its checks after every step; STORM_ACTIONS=30000 drives the real windows with random input.
if [ -n "${SOAK_GAMES:-}${STORM_ACTIONS:-}" ]; then
  cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
  cmake --build "$build" -j"$jobs" --target engine_soak storm_test >/dev/null
  [ -z "${SOAK_GAMES:-}" ] || TUMBLO_SOAK_GAMES=$SOAK_GAMES "$build/tests/soak/engine_soak"
  [ -z "${STORM_ACTIONS:-}" ] ||
    QT_QPA_PLATFORM=offscreen TUMBLO_STORM_ACTIONS=$STORM_ACTIONS "$build/tests/storm/storm_test"
fi
