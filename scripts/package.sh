#!/usr/bin/env bash
# Builds the Debian package, tumblo_<version>_<arch>.deb, into the project folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build="build-package"
# The installing step must not build the tests' and benchmarks' targets: only the game goes in.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DTUMBLO_DEBIAN_FLAGS=ON \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target tumblo
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package"
deb=$(find "$build/package" -maxdepth 1 -name 'tumblo_*.deb')
cp "$deb" .
echo "Built $(basename "$deb"); install it with: sudo apt-get install ./$(basename "$deb")"
