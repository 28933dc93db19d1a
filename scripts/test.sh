#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test: the package build with a check of the packages made from it, then
# the same suite under ASan and UBSan, then a short run of the record file fuzzer.
set -Eeuo pipefail
trap 'echo "test: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# A ctest run that finds no test fails, so a build with the tests switched off cannot pass. A test
# that could not run here is reported as skipped; in CI, where the set-up installed all they need,
# a skip fails the run.
run_tests() {
  local log
  log=$(mktemp)
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j"$jobs" | tee "$log"
  if [ "${CI:-}" = true ] && grep -q '(Skipped)$' "$log"; then
    echo "test: tests were skipped in CI, where nothing they need is missing:" >&2
    grep '(Skipped)$' "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

# The plain build is the Debian package's own (scripts/package.sh): dpkg-buildpackage compiles one
# file at a time with the flags dpkg-buildflags gives, hardening included; here every warning is an
# error, the benchmarks are built too and no debug symbols package is made. The suite runs on that
# same build folder, linked as build-test, so the play command's build folder never decides what is
# tested; then the packages made from it, and a per-user install and uninstall, are checked.
DEB_BUILD_OPTIONS="nocheck noautodbgsym terse tumblo-werror parallel=$jobs" scripts/package.sh
rm -rf build-test && ln -s "build-deb/tumblo/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)" build-test
run_tests build-test
scripts/check-package.sh

# A unity build and no debug info keep the second full build within a few minutes on two cores.
cmake -S . -B build-asan -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DBUILD_TESTING=ON \
  -DTUMBLO_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_tests build-asan

if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
fi
