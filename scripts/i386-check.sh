#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the engine, record file and game controller tests as a 32-bit i386 program: in an
# i386 bookworm chroot made by debootstrap, run through qemu-i386 where the kernel cannot run i386
# programs itself. Prints one line per step with its time; a failed step prints its log's end.
#
# Runs as root (debootstrap, chroot, mounts). The chroot, with what the tests need installed, is
# kept in the cache folder; it is made in a temporary folder and takes its name only once every
# step of it succeeded. Every mount is made in a private mount namespace, so none outlives the run.
#   TUMBLO_I386_CACHE  the cache folder (default /var/cache/tumblo-i386-check)
#   TUMBLO_I386_MIRROR the Debian mirror (default: the one apt uses here)
#   TUMBLO_I386_JOBS   parallel build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
[ "$(id -u)" -eq 0 ] || { echo "i386-check: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
# Mounts made from here on die with the run, whatever ends it.
if [ -z "${TUMBLO_I386_NAMESPACE:-}" ]; then
  exec unshare --mount --propagation private env TUMBLO_I386_NAMESPACE=1 "$0" "$@"
fi
cache=${TUMBLO_I386_CACHE:-/var/cache/tumblo-i386-check}
jobs=${TUMBLO_I386_JOBS:-2}
mirror=${TUMBLO_I386_MIRROR:-$( (cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
  /etc/apt/sources.list.d/*.sources 2>/dev/null || true) | grep -oE 'https?://[^ ]*/debian/?( |$)' | head -1 | tr -d ' ')}
mirror=${mirror:-http://deb.debian.org/debian}
base=$cache/bookworm-i386
run=$cache/run
logs=$cache/logs
# What the tests need to build; a kept chroot made with another list is made again.
packages=(cmake pkgconf qt6-base-dev qt6-base-private-dev libxcb1-dev libwayland-dev libxkbcommon-dev
  libsdl2-dev libgtest-dev)
mkdir -p "$cache" "$logs"

# step <name> <command...>: runs the command with its output in a log, prints its time. A command
# run as an if's condition does not stop at a failing line (set -e is off there), so each step's
# lines are chained with || return.
total_start=$SECONDS
step() {
  local name=$1 start=$SECONDS
  shift
  if "$@" >"$logs/$name.log" 2>&1; then
    printf 'i386-check: %-10s ok    %5ds\n' "$name" $((SECONDS - start))
  else
    printf 'i386-check: %-10s FAIL  %5ds (log: %s)\n' "$name" $((SECONDS - start)) "$logs/$name.log"
    tail -40 "$logs/$name.log" >&2
    exit 1
  fi
}

# remove <folder>: only where nothing is mounted inside it, and never across into another file
# system.
remove() {
  [ -e "$1" ] || return 0
  local dir
  dir=$(realpath "$1") || return
  if awk -v d="$dir" '$5 == d || index($5, d "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    echo "refusing to remove $dir: something is mounted inside it" >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}

tools() {
  local missing=() p
  for p in debootstrap qemu-user-static; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    apt-get update -qq || return
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || return
  fi
  [ -x /usr/bin/qemu-i386-static ] || { echo "no /usr/bin/qemu-i386-static after installing qemu-user-static"; return 1; }
}

# The kernel hands i386 programs to qemu-i386; the entry is registered here when missing. F: the
# emulator is opened now, so it need not be inside the chroot.
binfmt() {
  local dir=/proc/sys/fs/binfmt_misc entry
  if [ ! -e "$dir/register" ]; then
    mount -t binfmt_misc binfmt_misc "$dir" ||
      { echo "binfmt_misc is not mounted at $dir and could not be (a container without it?)"; return 1; }
  fi
  entry=$dir/qemu-i386
  if [ ! -e "$entry" ]; then
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
      >"$dir/register" || { echo "could not register qemu-i386 in $dir/register"; return 1; }
  fi
  grep -qx enabled "$entry" || { echo "$entry is registered but disabled: echo 1 > $entry"; return 1; }
  cat "$entry"
}

# The i386 system: the build-essential set, what the tests need, and a user to build as. Made once;
# kept.
chroot_base() {
  if [ -f "$base/.packages" ] && [ "$(cat "$base/.packages")" = "${packages[*]}" ]; then
    echo "kept from an earlier run: $base"
    return
  fi
  local new=$base.new
  remove "$new" || return
  debootstrap --arch=i386 --variant=buildd bookworm "$new" "$mirror" || return
  printf 'deb %s bookworm main\ndeb %s bookworm-updates main\n' "$mirror" "$mirror" >"$new/etc/apt/sources.list" || return
  cp /etc/resolv.conf "$new/etc/resolv.conf" || return
  mount -t proc proc "$new/proc" || return
  chroot "$new" apt-get update -qq || return
  chroot "$new" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${packages[@]}" || return
  chroot "$new" apt-get clean || return
  umount "$new/proc" || return
  chroot "$new" groupadd --gid 2000 builder || return
  chroot "$new" useradd --create-home --uid 2000 --gid 2000 builder || return
  # 32-bit, as the tests must be.
  [ "$(chroot "$new" dpkg --print-architecture)" = i386 ] || return
  printf '%s' "${packages[*]}" >"$new/.packages" || return
  remove "$base" || return
  mv "$new" "$base"
}

# CMake runs as a program of this machine's own architecture; the compiler, moc and the tests
# stay i386. Under qemu-i386 a thread that comes back from a signal handler while another thread
# lives takes that thread's thread pointer (pthread_join then finds itself joining itself), and
# CMake's autogen, which takes SIGCHLD from moc beside its worker thread, aborts with "Resource
# deadlock avoided". Added to the kept chroot in place, and marked done only once it succeeded.
native_cmake() {
  local arch mark
  arch=$(dpkg --print-architecture) || return
  mark=$base/.cmake-$arch
  if [ -f "$mark" ]; then
    echo "kept from an earlier run: $(chroot "$base" cmake --version | head -1) ($arch)"
    return
  fi
  if [ "$arch" != i386 ]; then
    chroot "$base" dpkg --add-architecture "$arch" || return
    mount -t proc proc "$base/proc" || return
    chroot "$base" apt-get update -qq || return
    chroot "$base" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "cmake:$arch" || return
    chroot "$base" apt-get clean || return
    umount "$base/proc" || return
  fi
  chroot "$base" cmake --version || return
  touch "$mark"
}

# The source tree as git knows it, committed or not, less what it ignores (build folders). The
# build folder is kept between runs.
export_source() {
  remove "$run/src" || return
  mkdir -p "$run/src" "$run/build" || return
  git -C "$source" ls-files -z --cached --others --exclude-standard >"$run/files" || return
  local f
  while IFS= read -r -d '' f; do
    if [ -e "$source/$f" ] || [ -L "$source/$f" ]; then printf '%s\0' "$f"; fi
  done <"$run/files" | tar -C "$source" --null -T - -cf - | tar -xf - -C "$run/src" || return
  [ -f "$run/src/CMakeLists.txt" ] || return
  chown -R 2000:2000 "$run" || return
}

# /proc, /dev and the run folder inside the chroot, for this run only.
mounts() {
  mount -t proc proc "$base/proc" || return
  mount --bind /dev "$base/dev" || return
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$base/dev/pts" || return
  mount -t tmpfs -o mode=1777 tmpfs "$base/dev/shm" || return
  mount -t tmpfs -o mode=1777 tmpfs "$base/tmp" || return
  mkdir -p "$base/build" || return
  mount --bind "$run" "$base/build" || return
}

# as_builder <command>, as_root <command>: a shell command run in the chroot as the build user or as
# root, with none of this shell's environment.
as_builder() {
  chroot --userspec=2000:2000 "$base" env -i HOME=/home/builder PATH=/usr/local/bin:/usr/bin:/bin \
    LANG=C.UTF-8 sh -c "$1"
}
as_root() {
  chroot "$base" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 sh -c "$1"
}

# The compiler runs emulated, at a tenth of its speed or less: a unity build without debug info
# parses the Qt and GoogleTest headers once for many files; -O2 as a release build has.
configure() {
  as_builder "cmake -S /build/src -B /build/build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO='-O2 -DNDEBUG'" || return
  grep -q 'set(CMAKE_CXX_SIZEOF_DATA_PTR "4")' "$run"/build/CMakeFiles/*/CMakeCXXCompiler.cmake ||
    { echo "the compiler in the chroot does not make 32-bit programs"; return 1; }
}

build() {
  as_builder "nice -n 19 cmake --build /build/build -j$jobs --target engine_tests replay_tests \
    tumblo_recordfile_tests tumblo_kit_tests tumblo_play_tests"
}

# Each test program's own result: 77 (some cases could not run here) fails the check as well. The
# window tests beside the controller ones, and the record file's kill soak, which times a writer,
# are left to the native build: under emulation they would measure the emulator. Run as root: the
# record file tests take write access away with mounts and plant another user's files, and skip
# those cases for anyone else. Their mounts die with this run's namespace.
run_tests() {
  local failed=() t status
  for t in "engine/engine_tests" "replay/replay_tests" "records/tumblo_recordfile_tests" \
    "kit/tumblo_kit_tests '--gtest_filter=DeviceWatch.*'" \
    "play/tumblo_play_tests '--gtest_filter=Gamepad*'"; do
    echo "== $t"
    status=0
    as_root "cd /build/build/tests/${t%%/*} && QT_QPA_PLATFORM=offscreen ./${t#*/}" || status=$?
    if [ "$status" -eq 0 ]; then
      echo "== $t: passed"
    else
      echo "== $t: FAILED (exit $status)"
      failed+=("$t (exit $status)")
    fi
  done
  # The failures last, so that the end of the log printed on failure names them.
  if ((${#failed[@]})); then
    grep -h '^\[  FAILED  \] [^ ]*\.' "$logs/test.log" | sort -u || true
    printf 'failed: %s\n' "${failed[@]}"
    return 1
  fi
}

# A run takes long: the whole script is read before its first step, so a change to the file on
# disk (a checkout) cannot reach a run under way.
main() {
  step tools tools
  step binfmt binfmt
  step chroot chroot_base
  step cmake native_cmake
  step source export_source
  step mounts mounts
  step configure configure
  step build build
  step test run_tests
  printf 'i386-check: %-10s ok    %5ds (logs in %s)\n' total $((SECONDS - total_start)) "$logs"
}
main "$@"; exit
