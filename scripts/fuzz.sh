#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the record file reader's fuzzer with clang and runs it for SECONDS (default 60);
# exits non-zero on a crash, a leak or undefined behaviour.
set -Eeuo pipefail
trap 'echo "fuzz: failed (status $?): $BASH_COMMAND" >&2' ERR
seconds=${1:-60}
cd "$(dirname "$0")/.."

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTUMBLO_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz --target record_parse_fuzz -j"$(nproc)"

# Work on a copy of the seed corpus, so the run does not add its findings to the repository.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/records/* "$corpus"/
mkdir -p build-fuzz/artifacts
echo "Fuzzing the record file reader for ${seconds}s"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build-fuzz/fuzz/record_parse_fuzz -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 "$corpus" 2>build-fuzz/fuzz.log || {
  tail -n 60 build-fuzz/fuzz.log
  echo "Fuzzing found a fault; the input is in build-fuzz/artifacts/" >&2
  exit 1
}
grep -E '^(Done|stat::number_of_executed_units)' build-fuzz/fuzz.log || true
