#!/usr/bin/env bash
# Builds the Debian packages in a minimal Debian 12 system made with debootstrap
# (the base kept in build-chroot/, so later runs only copy it), runs lintian on
# them there, and tries them in fresh copies of that system:
#  - zelk-tuvo-cli alone installs without the widget stack; its units are
#    installed, not enabled, and pass systemd-analyze verify; the evening
#    collection runs as its unit runs it (a state folder, kasy.ini in
#    /etc/zelk-tuvo, no home) against the simulator and leaves the day's CSV;
#  - all three: the programs start (the GUI opens and closes on the offscreen
#    platform), dpkg lists the desktop entry, icon and man pages, a serial port
#    the user may not open gives the permission message, and removing the
#    packages leaves nothing behind.
# Needs root and the network (Debian's mirror).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ $(id -u) -ne 0 ]]; then
  echo "test-package.sh needs root (debootstrap and chroot)." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap

base="${TUVO_CHROOT_BASE:-$root/build-chroot/base}"
if [[ ! -x "$base/usr/bin/apt-get" ]]; then
  rm -rf "$base"
  mkdir -p "$base"
  debootstrap --variant=minbase bookworm "$base" http://deb.debian.org/debian
fi
systems=()
cleanup() {
  for sys in "${systems[@]}"; do
    for m in proc dev/pts dev; do umount "$sys/$m" 2>/dev/null || true; done
    rm -rf "$sys"
  done
}
trap cleanup EXIT
# A fresh copy of the base system; its path in $sys.
fresh() {
  sys="$(mktemp -d "${TMPDIR:-/tmp}/zelk-tuvo-chroot.XXXXXX")"
  systems+=("$sys")
  cp -a "$base/." "$sys/"
  mount -t proc proc "$sys/proc"
  mount --bind /dev "$sys/dev"
  mount --bind /dev/pts "$sys/dev/pts"
  cp /etc/resolv.conf "$sys/etc/resolv.conf"
  inside apt-get update -qq
}
inside() { chroot "$sys" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

# -- built in a fresh system, from the committed sources
fresh
mkdir -p "$sys/src"
git -C "$root" archive HEAD | tar -x -C "$sys/src"
inside apt-get install -y -qq --no-install-recommends ca-certificates >/dev/null
inside /src/scripts/package.sh >"$sys/tmp/debs"
mkdir -p "$root/dist"
debs=()
while read -r deb; do
  cp "$sys$deb" "$root/dist/"
  debs+=("$root/dist/$(basename "$deb")")
done <"$sys/tmp/debs"
echo "== built in a fresh Debian 12: ${debs[*]##*/}"
inside apt-get install -y -qq --no-install-recommends lintian >/dev/null
mkdir -p "$sys/tmp/debs.d"
cp "${debs[@]}" "$sys/tmp/debs.d/"
said="$(inside sh -c 'lintian --pedantic -I /tmp/debs.d/*.deb 2>&1 | grep -v "running with root privileges"' || true)"
if [[ -n "$said" ]]; then
  echo "lintian has something to say:"
  echo "$said"
  exit 1
fi
echo "== lintian has nothing to say"
deb_of() { printf '%s\n' "${debs[@]}" | grep "/$1_"; }

# -- the command line alone, as a headless machine collecting sales has it
fresh
cp "$(deb_of zelk-tuvo-cli)" "$(deb_of zelk-tuvo-sim)" "$sys/tmp/"
inside apt-get install -y -qq "/tmp/$(basename "$(deb_of zelk-tuvo-cli)")" >/dev/null
for widget in libqt6widgets6 libqt6gui6 qt6-qpa-plugins; do
  if inside dpkg-query -W -f='${Status}' "$widget" 2>/dev/null | grep -q "install ok installed"; then
    echo "zelk-tuvo-cli pulled in $widget"
    exit 1
  fi
done
inside zelk-tuvo-cli --version
echo "== zelk-tuvo-cli alone: $(inside dpkg-query -W -f='${binary:Package}\n' | wc -l) packages, no widget stack"
if ls "$sys"/etc/systemd/system/*.wants/zelk-tuvo* >/dev/null 2>&1; then
  echo "installing the package enabled a unit"
  exit 1
fi
inside apt-get install -y -qq --no-install-recommends systemd >/dev/null
inside systemd-analyze verify --man=no /lib/systemd/system/zelk-tuvo-collect@.service /lib/systemd/system/zelk-tuvo-collect@.timer \
  /lib/systemd/system/zelk-tuvo-backup@.service /lib/systemd/system/zelk-tuvo-backup@.timer
inside systemctl enable zelk-tuvo-collect@Sklep.timer
[[ -L "$sys/etc/systemd/system/timers.target.wants/zelk-tuvo-collect@Sklep.timer" ]] || { echo "the timer did not enable"; exit 1; }
echo "== the units pass systemd-analyze verify, are not enabled by installing, and enable per register"
# The evening's collection as the unit runs it: no home, a state folder, the
# registers in /etc/zelk-tuvo/kasy.ini.
inside apt-get install -y -qq "/tmp/$(basename "$(deb_of zelk-tuvo-sim)")" >/dev/null
mkdir -p "$sys/etc/zelk-tuvo" "$sys/var/lib/zelk-tuvo/sprzedaz"
printf '[Sklep]\nPort=/run/kasa-sklep\n' >"$sys/etc/zelk-tuvo/kasy.ini"
inside sh -c 'zelk-tuvo-sim --link /run/kasa-sklep --demo </dev/null >/dev/null 2>&1 & echo $! >/run/sim.pid'
for _ in $(seq 50); do [[ -e "$sys/run/kasa-sklep" ]] && break; sleep 0.1; done
exec_start="$(sed -n 's/^ExecStart=//p' "$sys/lib/systemd/system/zelk-tuvo-collect@.service" | sed 's/%I/Sklep/g; s|%S|/var/lib|g')"
chroot "$sys" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 STATE_DIRECTORY=/var/lib/zelk-tuvo \
  CONFIGURATION_DIRECTORY=/etc/zelk-tuvo $exec_start
kill "$(cat "$sys/run/sim.pid")" 2>/dev/null || true
csv="$sys/var/lib/zelk-tuvo/sprzedaz/Sklep-$(date +%F).csv"
[[ -s "$csv" ]] || { echo "the collection left no $csv"; exit 1; }
[[ -f "$sys/var/lib/zelk-tuvo/historia.sqlite" && -d "$sys/var/lib/zelk-tuvo/dziennik" ]] ||
  { echo "the history or the transfer log is not in the state folder"; exit 1; }
[[ ! -e "$sys/ZelkTuvo" ]] || { echo "something was made at the root of the file system"; exit 1; }
echo "== the unit's collection wrote $(basename "$csv") ($(($(wc -l <"$csv") - 1)) goods) and kept the history in the state folder"

# -- all three, as a desktop has them
fresh
cp "${debs[@]}" "$sys/tmp/"
before="$(mktemp)"; after="$(mktemp)"
inside find / -xdev \( -path /proc -o -path /tmp -o -path /var/cache -o -path /var/lib/apt/lists -o -path /var/log \) -prune -o -print | sort >"$before"
inside sh -c 'apt-get install -y -qq /tmp/*.deb' >/dev/null
echo "== installed"
inside zelk-tuvo --version
inside zelk-tuvo-cli --version
inside zelk-tuvo-sim --help | head -n 1
# Started in the home folder, as from the desktop menu: it works in ~/ZelkTuvo.
inside sh -c 'cd /root && zelk-tuvo -platform offscreen --close-after 1000'
[[ -f "$sys/root/ZelkTuvo/ustaw.cfg" ]] || { echo "the program did not work in ~/ZelkTuvo"; exit 1; }
echo "== the GUI opened and closed (its settings in ~/ZelkTuvo)"
listed="$(inside dpkg -L zelk-tuvo zelk-tuvo-cli zelk-tuvo-sim)"
for f in /usr/share/applications/zelk-tuvo.desktop /usr/share/icons/hicolor/scalable/apps/zelk-tuvo.svg \
         /usr/share/man/man1/zelk-tuvo.1.gz /usr/share/man/man1/zelk-tuvo-cli.1.gz /usr/share/man/man1/zelk-tuvo-sim.1.gz \
         /usr/share/doc/zelk-tuvo-cli/copyright /usr/share/doc/zelk-tuvo-cli/examples/kasy.ini \
         /usr/lib/zelk-tuvo/modules/zelk-tuvo-charts.so /usr/lib/zelk-tuvo/modules/zelk-tuvo-history.so \
         /usr/lib/zelk-tuvo/modules/zelk-tuvo-print.so; do
  grep -qx "$f" <<<"$listed" || { echo "dpkg -L does not list $f"; exit 1; }
done
echo "== dpkg -L lists the desktop entry, icon, man pages, copyright, examples and the modules"
# The programs load their modules from ../lib/zelk-tuvo/modules beside them.
for m in charts history print; do
  if inside ldd /usr/lib/zelk-tuvo/modules/zelk-tuvo-$m.so | grep "not found"; then
    echo "the module $m misses a library"; exit 1
  fi
done

# A port that exists but may not be opened: a user outside dialout.
inside useradd -m kasjer
inside mkdir -p /home/kasjer/porty
inside ln -sf /dev/ttyS0 /home/kasjer/porty/COM1
set +e
message="$(chroot "$sys" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/kasjer TUVO_PORTS_DIR=/home/kasjer/porty \
  setpriv --reuid=kasjer --regid=kasjer --init-groups zelk-tuvo-cli info --port 1 2>&1)"
status=$?
set -e
echo "$message"
if [[ -e "$sys/dev/ttyS0" ]]; then
  grep -q "brak uprawnień" <<<"$message" || { echo "no permission message (exit $status)"; exit 1; }
  echo "== the permission message"
else
  echo "== no /dev/ttyS0 here: the permission message was not tried"
fi
inside userdel -r kasjer 2>/dev/null || true

files="$(inside dpkg -L zelk-tuvo zelk-tuvo-cli zelk-tuvo-sim | while read -r f; do [[ -f "$sys$f" ]] && echo "$f"; done)"
inside apt-get purge -y -qq zelk-tuvo zelk-tuvo-cli zelk-tuvo-sim >/dev/null
inside apt-get autoremove --purge -y -qq >/dev/null
inside find / -xdev \( -path /proc -o -path /tmp -o -path /var/cache -o -path /var/lib/apt/lists -o -path /var/log \) -prune -o -print | sort >"$after"
for f in $files; do
  [[ ! -e "$sys$f" ]] || { echo "$f is still there after removal"; exit 1; }
done
# Beyond the packages' own files: nothing new but the state their dependencies
# (systemd, dbus) keep after their purge, and the user's own work folder.
left="$(comm -13 "$before" "$after" | grep -v -e '^/root' -e '^/etc/[a-z]*-$' -e '^/var/lib/dpkg' -e '^/var/lib/apt' \
  -e '^/etc/ld.so.cache' -e '^/etc/machine-id$' -e '^/etc/mtab$' -e '^/run' -e '^/var/lib/systemd' -e '^/var/lib/private' || true)"
left+="$(inside find / -xdev -iname '*zelk*' -not -path '/root/*' -not -path '/tmp/*' || true)"
if [[ -n "$left" ]]; then
  echo "left behind after removal:"
  echo "$left" | head -n 50
  exit 1
fi
echo "== removing the packages left nothing behind"
