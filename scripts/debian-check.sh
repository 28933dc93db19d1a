#!/usr/bin/env bash
# Builds and checks the Debian source package in a clean room, as Debian does: a bookworm chroot
# made by debootstrap, the build there as an ordinary user with dpkg-buildpackage (the suite runs
# at build time), lintian on the source and binary packages, autopkgtest against the built package
# and piuparts' install and purge. Prints one line per step with its time.
#
# Runs as root (chroot, mounts). The bare chroot is kept in the cache folder between runs; every
# step works on a fresh overlay of it, so each run starts from the same clean system.
#   TUMBLO_DEBIAN_CACHE  the cache folder (default /var/cache/tumblo-debian-check)
#   TUMBLO_DEBIAN_MIRROR the Debian mirror (default: the one apt uses here)
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
[ "$(id -u)" -eq 0 ] || { echo "debian-check: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
cache=${TUMBLO_DEBIAN_CACHE:-/var/cache/tumblo-debian-check}
mirror=${TUMBLO_DEBIAN_MIRROR:-$( (cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
  /etc/apt/sources.list.d/*.sources 2>/dev/null || true) | grep -oE 'https?://[^ ]*/debian/?( |$)' | head -1 | tr -d ' ')}
mirror=${mirror:-http://deb.debian.org/debian}
base=$cache/bookworm
mkdir -p "$cache"
# Only the last run's packages and logs are kept.
rm -rf "$cache"/run.*
work=$(mktemp -d "$cache/run.XXXXXX")
logs=$work/logs
out=$work/out
mkdir -p "$logs" "$out"
mounts=()
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  rm -rf "$work/layers"
}
trap cleanup EXIT
trap "exit 1" INT TERM

# step <name> <command...>: runs the command with its output in a log, prints its time. A command
# run as an if's condition does not stop at a failing line (set -e is off there), so each step's
# lines are chained with || return.
total_start=$SECONDS
step() {
  local name=$1 start=$SECONDS
  shift
  if "$@" >"$logs/$name.log" 2>&1; then
    printf 'debian-check: %-14s ok    %4ds\n' "$name" $((SECONDS - start))
  else
    printf 'debian-check: %-14s FAIL  %4ds (log: %s)\n' "$name" $((SECONDS - start)) "$logs/$name.log"
    tail -40 "$logs/$name.log" >&2
    exit 1
  fi
}

tools() {
  local missing=()
  for p in debootstrap autopkgtest piuparts lintian dpkg-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The bare system: the build-essential set, and a user to build as. Made once; kept.
chroot_base() {
  if [ -f "$base/.complete" ]; then
    echo "kept from an earlier run: $base"
    return
  fi
  rm -rf "$base"
  debootstrap --variant=buildd bookworm "$base" "$mirror"
  printf 'deb %s bookworm main\ndeb %s bookworm-updates main\n' "$mirror" "$mirror" >"$base/etc/apt/sources.list"
  chroot "$base" useradd --create-home --uid 2000 builder
  chroot "$base" apt-get clean
  touch "$base/.complete"
}

# overlay <name>: a fresh writable system over the bare one, with /proc, /sys and /dev, in $root.
overlay() {
  local layer=$work/layers/$1
  mkdir -p "$layer/upper" "$layer/work" "$layer/root"
  mount -t overlay overlay -o "lowerdir=$base,upperdir=$layer/upper,workdir=$layer/work" "$layer/root"
  mounts+=("$layer/root")
  local fs
  for fs in proc sys dev dev/pts; do
    mount --bind "/$fs" "$layer/root/$fs"
    mounts+=("$layer/root/$fs")
  done
  # Downloaded packages are kept for the next run.
  mkdir -p "$cache/archives/partial"
  mount --bind "$cache/archives" "$layer/root/var/cache/apt/archives"
  mounts+=("$layer/root/var/cache/apt/archives")
  # The display servers the tests start want a writable /dev/shm of their own.
  mount -t tmpfs -o mode=1777 tmpfs "$layer/root/dev/shm"
  mounts+=("$layer/root/dev/shm")
  cp /etc/resolv.conf "$layer/root/etc/resolv.conf"
  root=$layer/root
}

# The source tree as it would be released: the files git knows of, committed or not, less those it
# ignores (build folders).
export_source() {
  mkdir -p "$out/tumblo"
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    (cd "$source" && while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done |
      tar --null -T - -cf -) | tar -xf - -C "$out/tumblo"
  [ -f "$out/tumblo/debian/control" ]
}

build_deps() {
  overlay build || return
  build=$root
  mkdir -p "$build/build" || return
  cp -a "$out/tumblo" "$build/build/" || return
  chroot "$build" chown -R builder: /build || return
  chroot "$build" apt-get update -qq || return
  chroot "$build" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq /build/tumblo
}

build_package() {
  chroot "$build" su builder -c "cd /build/tumblo && DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc" || return
  cp "$build"/build/tumblo*_* "$out/" || return
  ls -l "$out"
}

check_lintian() {
  lintian --pedantic --display-info --tag-display-limit 0 --fail-on error,warning,info,pedantic \
    "$out"/tumblo_*.changes
}

check_autopkgtest() {
  overlay test || return
  autopkgtest --setup-commands='apt-get update -qq' "$out"/tumblo_*.deb "$out"/tumblo_*.dsc -- chroot "$root"
}

check_piuparts() {
  piuparts --existing-chroot="$base" --mirror="$mirror main" --distribution=bookworm \
    --tmpdir="$work" "$out"/tumblo_*_"$(dpkg --print-architecture)".deb
}

step tools tools
step chroot chroot_base
step source export_source
step build-deps build_deps
step build build_package
step lintian check_lintian
step autopkgtest check_autopkgtest
step piuparts check_piuparts
printf 'debian-check: %-14s ok    %4ds (packages and logs in %s)\n' total $((SECONDS - total_start)) "$work"
