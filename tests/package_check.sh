#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a school technician meets it: `make deb` builds
# qd_VERSION_ARCH.deb with the five programs, their menu entries, icons and
# manual pages, its dependencies computed from the programs' libraries; it
# installs into this machine, the programs run from where it put them and
# start from their menu entries, and removing it leaves nothing of it behind.
#
# Installs into the machine itself, so it runs in CI (as root, or with sudo),
# not under CTest. It refuses to run where the package qd is already installed.
# Usage: tests/package_check.sh, from anywhere in the repository.
set -u
cd "$(dirname "$0")/.." || exit 1
if [ "$(id -u)" = 0 ]; then sudo=; else sudo=sudo; fi
programs="qd1 qd2 qd3 qd4 qd5"

work=$(mktemp -d)
xpid=
installed=
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  # A check that failed halfway leaves the machine as it found it.
  [ -n "$installed" ] && $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q qd >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

if dpkg-query -W -f='${Status}\n' qd 2>/dev/null | grep -q 'installed'; then
  fail "the package qd is already installed here: remove it before this check"
fi

# ---- the package file ------------------------------------------------------------
make deb >"$work/make.log" 2>&1 || { cat "$work/make.log"; fail "make deb"; }
set -- qd_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "make deb should leave one qd_*.deb here, found: $*"
deb=$1
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[ "$deb" = "qd_${version}_${arch}.deb" ] || fail "$deb is not named qd_${version}_${arch}.deb"
[ "$(dpkg-deb -f "$deb" Package)" = qd ] || fail "the package is not named qd"

# Dependencies as dpkg-shlibdeps finds them from the programs: the libraries
# of the window and of the screenshots at least, each with a version.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libpng16-16; do
  echo "$depends" | grep -Eq "(^|, )$lib \(>= [^)]+\)" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
for p in $programs; do
  for f in /usr/bin/$p /usr/share/applications/$p.desktop /usr/share/man/man1/$p.1.gz \
           /usr/share/icons/hicolor/48x48/apps/$p.png /usr/share/icons/hicolor/128x128/apps/$p.png \
           /usr/share/icons/hicolor/256x256/apps/$p.png; do
    grep -qx "$f" "$work/contents" || fail "$deb lacks $f"
  done
done
for f in /usr/share/doc/qd/README.md /usr/share/doc/qd/copyright; do
  grep -qx "$f" "$work/contents" || fail "$deb lacks $f"
done
# Nothing of the build's own: no tests, benchmarks or build tools.
if grep -E '/(simtests|simbench|psf2cpp|pngicon)$' "$work/contents"; then fail "$deb holds build programs"; fi

dpkg-deb -x "$deb" "$work/root"
for p in $programs; do
  entry=$work/root/usr/share/applications/$p.desktop
  desktop-file-validate "$entry" >"$work/validate" 2>&1 || { cat "$work/validate"; fail "$p.desktop is not valid"; }
  grep -qx "Exec=$p" "$entry" && grep -qx "Icon=$p" "$entry" && grep -qx "StartupWMClass=$p" "$entry" ||
    fail "$p.desktop does not start $p with its icon"
  [ ! -s "$work/validate" ] || { cat "$work/validate"; fail "$p.desktop has hints"; }
  # One main category of the menu specification, Education; the rest are additional.
  main=$(sed -n 's/^Categories=//p' "$entry" | tr ';' '\n' |
    grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility')
  grep -qx 'Categories=Education;.*' "$entry" && [ "$main" -eq 1 ] || fail "$p.desktop: $(grep ^Categories= "$entry")"
  # Named after the program's topic, in English and in Portuguese.
  number=${p#qd}
  for key in 'Name' 'Name\[pt\]' 'Comment' 'Comment\[pt\]'; do
    grep -q "^$key=." "$entry" || fail "$p.desktop has no $key"
  done
  grep -q "^Name=QD-$number [A-Z]" "$entry" && grep -q "^Name\[pt\]=QD-$number [A-Z]" "$entry" ||
    fail "$p.desktop is not named QD-$number and its topic: $(grep '^Name' "$entry")"
  for size in 48 128 256; do
    icon=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$p.png
    file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "$p's ${size}-pixel icon: $(file -b "$icon")"
  done
  zcat "$work/root/usr/share/man/man1/$p.1.gz" | grep -q '^\.TH' || fail "$p.1.gz is not a manual page"
done
for key in 'Name' 'Name\[pt\]'; do
  names=$(cat "$work"/root/usr/share/applications/qd?.desktop | grep "^$key=" | sort -u | wc -l)
  [ "$names" -eq 5 ] || fail "the five menu entries do not have five different $key values"
done

# ---- installed into the machine ------------------------------------------------------
installed=yes
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "./$deb" \
  >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install ./$deb"; }
dpkg-query -W -f='${Status}\n' qd | grep -qx 'install ok installed' || fail "qd is not installed"
dpkg -L qd >"$work/listed"

# Fresh shells find the programs on the default search path, from /usr/bin.
PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export PATH SDL_AUDIODRIVER=dummy
[ "$(command -v qd1)" = /usr/bin/qd1 ] || fail "qd1 is not found in /usr/bin"
[ "$(qd1 --version)" = "qd1 $version" ] || fail "qd1 --version says '$(qd1 --version)'"
cd "$work" || exit 1
for p in $programs; do
  $p --headless --keys "wait:1 Down" --text $p.txt --shot $p.png || fail "$p headless from /usr/bin"
  file -b $p.png | grep -q 'PNG image data, 640 x 480' || fail "$p wrote no screenshot"
  # The menu's title, as its window is titled.
  grep -m1 'SIMULADOR' $p.txt | sed 's/^ *//;s/ *$//' >$p.title
done

# The menu entries start the programs: each entry's command, on a virtual X
# server, opens a window of the program's title and of the entry's class.
if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display 2>/dev/null &
  xpid=$!
  for _ in $(seq 50); do [ -s display ] && break; sleep 0.1; done
  [ -s display ] || fail "Xvfb did not start"
  DISPLAY=:$(cat display)
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  for p in $programs; do
    entry=/usr/share/applications/$p.desktop
    command=$(sed -n 's/^Exec=//p' "$entry")
    class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    sh -c "exec $command" >/dev/null 2>"$p.err" &
    pid=$!
    w=$(timeout 10 xdotool search --sync --class "^$class\$" 2>/dev/null | head -n 1)
    title=
    [ -n "$w" ] && title=$(xdotool getwindowname "$w" 2>/dev/null | tr -s ' ')
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    [ -n "$w" ] || fail "$entry opened no window of class $class: $(cat "$p.err")"
    [ "$title" = "$(tr -s ' ' <$p.title)" ] || fail "$entry opened a window titled '$title'"
  done
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  xpid=
else
  echo "Xvfb or xdotool missing: the menu entries were not started"
fi
cd - >/dev/null || exit 1

# ---- removed: nothing of it is left, not even its configuration's record ------------
$sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q qd >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "apt-get remove qd"; }
installed=
if dpkg-query -W -f='${Status}\n' qd 2>/dev/null | grep -q .; then
  fail "dpkg still knows qd: $(dpkg-query -W -f='${Status}' qd)"
fi
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -d "$path" ] && ! [ -L "$path" ]; then
    # A folder may stay only for others' files.
    [ -n "$(ls -A "$path")" ] || fail "empty folder $path left behind"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "$path left behind"
  fi
done <"$work/listed"
echo "package: ok ($deb, $(stat -c %s "$deb") bytes; Depends: $depends)"
