#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and checks the Debian source package in a clean room, as Debian does: a chroot of the
# given suite made by debootstrap, the build there as an ordinary user with dpkg-buildpackage (the
# headless tests run at build time), that suite's lintian on the source and binary packages,
# autopkgtest against the built package (the desktop tests among them) and piuparts' install and
# purge. Prints one line per step with its time.
#   scripts/debian-check.sh [trixie|bookworm]   (default trixie)
#
# Runs as root (chroot, mounts), in a mount namespace of its own, so every mount it makes goes
# when it ends, however it ends. The bare chroot of each suite is kept in the cache folder between
# runs; it is made in a temporary folder and takes its name only once every step of it succeeded.
# Every step works on a fresh overlay of it, so each run starts from the same clean system.
#   TUMBLO_DEBIAN_CACHE  the cache folder (default /var/cache/tumblo-debian-check)
#   TUMBLO_DEBIAN_MIRROR the Debian mirror (default: the one apt uses here)
set -euo pipefail
suite=${1:-trixie}
case $suite in
  trixie | bookworm) ;;
  *) echo "debian-check: unknown suite '$suite'; give trixie or bookworm" >&2; exit 1 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "debian-check: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
if [ -z "${TUMBLO_DEBIAN_CHECK_NS:-}" ]; then
  TUMBLO_DEBIAN_CHECK_NS=1 exec unshare --mount --propagation private -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
source=$PWD
cache=${TUMBLO_DEBIAN_CACHE:-/var/cache/tumblo-debian-check}
mirror=${TUMBLO_DEBIAN_MIRROR:-$( (cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
  /etc/apt/sources.list.d/*.sources 2>/dev/null || true) | grep -oE 'https?://[^ ]*/debian/?( |$)' | head -1 | tr -d ' ')}
mirror=${mirror:-http://deb.debian.org/debian}
base=$cache/$suite
mkdir -p "$cache"
cache=$(realpath "$cache")

# remove <path>: never through a mount. What is mounted below the path is unmounted first (here,
# in this run's own namespace); if anything is still mounted there, nothing is removed.
mounted_under() {
  awk -v p="$1" '$5 == p || index($5, p "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}
remove() {
  local path m
  [ -e "$1" ] || [ -L "$1" ] || return 0
  path=$(realpath "$1")
  for m in $(mounted_under "$path"); do umount -l "$m" || true; done
  if [ -n "$(mounted_under "$path")" ]; then
    echo "debian-check: not removing $path: still mounted there: $(mounted_under "$path" | tr '\n' ' ')" >&2
    return 1
  fi
  rm -rf --one-file-system "$path"
}

# Only the last run's packages and logs are kept; and no half-made chroot.
for old in "$cache"/run.* "$cache"/*.partial.*; do remove "$old" || exit 1; done
work=$(mktemp -d "$cache/run.XXXXXX")
logs=$work/logs
out=$work/out
mkdir -p "$logs" "$out"
step_pid=
cleanup() {
  [ -z "$step_pid" ] || kill "$step_pid" 2>/dev/null || true
  remove "$work/layers" || true
}
trap cleanup EXIT
trap "exit 1" INT TERM

# step <name> <command...>: runs the command in a subshell with its output in a log, prints its
# time. Run so, not as an if's condition, the subshell stops at the first failing line (set -e).
total_start=$SECONDS
step() {
  local name=$1 start=$SECONDS rc=0
  shift
  ("$@") >"$logs/$name.log" 2>&1 &
  step_pid=$!
  wait "$step_pid" || rc=$?
  step_pid=
  if ((rc == 0)); then
    printf 'debian-check: %-14s ok    %4ds\n' "$name" $((SECONDS - start))
  else
    printf 'debian-check: %-14s FAIL  %4ds (exit %d; log: %s)\n' "$name" $((SECONDS - start)) "$rc" "$logs/$name.log"
    tail -40 "$logs/$name.log" >&2
    echo "debian-check: $suite: the step $name failed" >&2
    exit 1
  fi
}

tools() {
  local missing=()
  for p in debootstrap autopkgtest piuparts dpkg-dev util-linux; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The bare system: the build-essential set, and a user to build as. Made once in a temporary
# folder; kept under the suite's name only when complete.
chroot_base() {
  if [ -f "$base/.complete" ]; then
    echo "kept from an earlier run: $base"
    return
  fi
  remove "$base"
  # This step runs in a subshell of its own: the variable and the trap are the step's alone.
  partial=$(mktemp -d "$cache/$suite.partial.XXXXXX")
  trap 'remove "$partial"' EXIT
  chmod 755 "$partial"
  debootstrap --variant=buildd "$suite" "$partial" "$mirror"
  printf 'deb %s %s main\ndeb %s %s-updates main\n' "$mirror" "$suite" "$mirror" "$suite" >"$partial/etc/apt/sources.list"
  chroot "$partial" useradd --create-home --uid 2000 builder
  chroot "$partial" apt-get clean
  touch "$partial/.complete"
  mv -T "$partial" "$base"
}

# overlay <name>: a fresh writable system over the bare one, with /proc, /sys and /dev, at
# $work/layers/<name>/root.
overlay() {
  local layer=$work/layers/$1
  local root=$layer/root
  mkdir -p "$layer/upper" "$layer/work" "$root"
  mount -t overlay overlay -o "lowerdir=$base,upperdir=$layer/upper,workdir=$layer/work" "$root"
  local fs
  for fs in proc sys dev dev/pts; do
    mount --bind "/$fs" "$root/$fs"
  done
  # Downloaded packages are kept for the next run.
  mkdir -p "$cache/archives/partial"
  mount --bind "$cache/archives" "$root/var/cache/apt/archives"
  # The display servers the tests start want a writable /dev/shm of their own.
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}
root_of() { echo "$work/layers/$1/root"; }

# The source tree as it would be released: the files git knows of, committed or not, less those it
# ignores (build folders).
export_source() {
  mkdir -p "$out/tumblo"
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    (cd "$source" && while IFS= read -r -d '' f; do if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi; done |
      tar --null -T - -cf -) | tar -xf - -C "$out/tumblo"
  [ -f "$out/tumblo/debian/control" ]
}

build_deps() {
  overlay build
  local build
  build=$(root_of build)
  mkdir -p "$build/build"
  cp -a "$out/tumblo" "$build/build/"
  chroot "$build" chown -R builder: /build
  chroot "$build" apt-get update -qq
  chroot "$build" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq /build/tumblo
}

build_package() {
  local build
  build=$(root_of build)
  chroot "$build" su builder -c "cd /build/tumblo && DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc"
  cp "$build"/build/tumblo*_* "$out/"
  ls -l "$out"
}

# The suite's own lintian, in the build's system. The package follows the policy of the newest
# release, which an older suite's lintian does not know.
check_lintian() {
  local build
  build=$(root_of build)
  chroot "$build" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian
  chroot "$build" lintian --version
  chroot "$build" su builder -c "lintian --pedantic --display-info --tag-display-limit 0 \
    --fail-on error,warning,info,pedantic --suppress-tags newer-standards-version /build/tumblo_*.changes"
}

check_autopkgtest() {
  overlay test
  autopkgtest --setup-commands='apt-get update -qq' "$out"/tumblo_*.deb "$out"/tumblo_*.dsc -- chroot "$(root_of test)"
}

check_piuparts() {
  # Newer debconf leaves its temporary folder behind, which an older piuparts does not know of.
  piuparts --existing-chroot="$base" --mirror="$mirror main" --distribution="$suite" \
    --ignore=/var/cache/debconf/tmp.ci/ \
    --tmpdir="$work" "$out"/tumblo_*_"$(dpkg --print-architecture)".deb
}

echo "debian-check: $suite from $mirror"
step tools tools
step chroot chroot_base
step source export_source
step build-deps build_deps
step build build_package
step lintian check_lintian
step autopkgtest check_autopkgtest
step piuparts check_piuparts
printf 'debian-check: %-14s ok    %4ds (packages and logs in %s)\n' total $((SECONDS - total_start)) "$work"
