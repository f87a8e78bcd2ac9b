#!/usr/bin/env bash
# Tries the project as a newcomer's machine would: a minimal Debian 12 made with
# debootstrap in a temporary folder, a clean clone of this repository's main
# (with ../shared beside it, as CI has it), then inside it, as root:
#   bash .ci/run             (the README's test command: install, build, test)
#   scripts/package.sh       (the Debian package)
#   scripts/run.sh's build   (only the program and the simulator)
# It takes the better part of an hour on two cores; CI does not run it.
# Needs root. TUVO_FRESH_BRANCH picks another branch; TUVO_FRESH_KEEP=1 keeps
# the system afterwards (its path is printed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ $(id -u) -ne 0 ]]; then
  echo "test-fresh.sh needs root (debootstrap and chroot)." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
branch="${TUVO_FRESH_BRANCH:-main}"

sys="$(mktemp -d "${TMPDIR:-/var/tmp}/zelk-tuvo-fresh.XXXXXX")"
# The root of the new system, as on any machine: every user may pass it.
chmod 0755 "$sys"
cleanup() {
  for m in dev/shm dev/pts dev proc; do umount "$sys/$m" 2>/dev/null || true; done
  if [[ "${TUVO_FRESH_KEEP:-0}" == 1 ]]; then
    echo "kept: $sys"
  else
    rm -rf --one-file-system "$sys"
  fi
}
trap cleanup EXIT
started=$SECONDS
debootstrap --variant=minbase bookworm "$sys" http://deb.debian.org/debian >/dev/null
echo "== debootstrap done in $((SECONDS - started)) s"
mount -t proc proc "$sys/proc"
mount --bind /dev "$sys/dev"
mount --bind /dev/pts "$sys/dev/pts"
mount -t tmpfs tmpfs "$sys/dev/shm"
cp /etc/resolv.conf "$sys/etc/resolv.conf"

# The clone is made from outside: git is not part of a minimal system, and
# nothing of the project may rely on it being there.
mkdir -p "$sys/work"
git clone -q --branch "$branch" "$root" "$sys/work/main"
if [[ -d "$root/../shared" ]]; then cp -r "$root/../shared" "$sys/work/shared"; fi
inside() {
  chroot "$sys" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 CI=true \
    TUVO_FUZZ_SECONDS="${TUVO_FUZZ_SECONDS:-20}" bash -c "cd /work/main && $1"
}

step=$SECONDS
inside 'bash .ci/run </dev/null'
echo "== .ci/run passed in $((SECONDS - step)) s"

step=$SECONDS
inside 'scripts/package.sh'
echo "== scripts/package.sh made the package in $((SECONDS - step)) s"

# scripts/run.sh's own build, in a folder of its own: only the program and the
# simulator are built; the program then opens and closes on the offscreen
# platform.
step=$SECONDS
inside 'TUVO_BUILD_DIR=build-run scripts/build.sh --target zelk-tuvo zelk-tuvo-sim >/tmp/run-build.log && tail -n 1 /tmp/run-build.log'
inside 'test -x build-run/src/zelk-tuvo && test -x build-run/sim/zelk-tuvo-sim && test ! -e build-run/tests/test_layout'
inside 'mkdir -p /tmp/w && cd /tmp/w && /work/main/build-run/src/zelk-tuvo -platform offscreen --close-after 1000'
echo "== scripts/run.sh's build done in $((SECONDS - step)) s"
echo "== fresh Debian 12: all passed in $((SECONDS - started)) s"
