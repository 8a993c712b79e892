#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a school technician and a distribution meet it:
# `make deb` builds qd_VERSION_ARCH.deb with the five programs, their menu
# entries, icons, AppStream metadata and manual pages in English and
# Portuguese, the README with its pictures and a machine-readable copyright
# file, its dependencies computed from the programs' libraries; lintian and
# appstreamcli find nothing to warn about; the Maintainer, the Homepage and
# the exit screens' address come from one setting; it installs into this
# machine, the programs run from where it put them and start from their menu
# entries in windows that show their icons, and removing it leaves nothing of
# it behind.
#
# Installs into the machine itself, so it runs in CI (as root, or with sudo),
# not under CTest. It refuses to run where the package qd is already installed.
# Usage: tests/package_check.sh, from anywhere in the repository.
set -u
cd "$(dirname "$0")/.." || exit 1
if [ "$(id -u)" = 0 ]; then sudo=; else sudo=sudo; fi
programs="qd1 qd2 qd3 qd4 qd5"
sims="10 7 7 6 5"  # the simulations of each program's menu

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

# Debian's own checks: lintian, pedantic, with its hardening hints; no error,
# no warning (as root it warns about root itself, in a line of no tag).
lintian --pedantic --display-info "$deb" >"$work/lintian" 2>&1
if grep -E '^(E|W): |^[IP]: .*hardening' "$work/lintian"; then fail "lintian on $deb"; fi

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
for p in $programs; do
  for f in /usr/bin/$p /usr/share/applications/$p.desktop /usr/share/man/man1/$p.1.gz \
           /usr/share/man/pt/man1/$p.1.gz /usr/share/metainfo/example.simulador_didatico.$p.metainfo.xml \
           /usr/share/icons/hicolor/48x48/apps/$p.png /usr/share/icons/hicolor/128x128/apps/$p.png \
           /usr/share/icons/hicolor/256x256/apps/$p.png; do
    grep -qx "$f" "$work/contents" || fail "$deb lacks $f"
  done
done
for f in /usr/share/doc/qd/README.md /usr/share/doc/qd/copyright /usr/share/doc/qd/changelog.gz; do
  grep -qx "$f" "$work/contents" || fail "$deb lacks $f"
done
# Every picture the README shows, where its link points from the installed README.
grep -o '(docs/[^)]*\.\(png\|gif\))' README.md | tr -d '()' | sort -u >"$work/pictures"
[ -s "$work/pictures" ] || fail "no pictures found in README.md"
while read -r picture; do
  grep -qx "/usr/share/doc/qd/$picture" "$work/contents" || fail "$deb lacks the README's $picture"
done <"$work/pictures"
# Nothing of the build's own: no tests, benchmarks or build tools.
if grep -E '/(simtests|simbench|psf2cpp|pngicon|packtool)$' "$work/contents"; then fail "$deb holds build programs"; fi

dpkg-deb -x "$deb" "$work/root"
# The copyright file: machine-readable, the programs under the licence of
# LICENSE (the very text Debian keeps in common-licenses), the fonts under theirs.
copyright=$work/root/usr/share/doc/qd/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -A2 -x 'Files: \*' "$copyright" | grep -qx 'License: GPL-3.0-or-later' || fail "Files: * is not GPL-3.0-or-later"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point to GPL-3"
cmp -s LICENSE /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the text of /usr/share/common-licenses/GPL-3"
grep -q 'Dmitry Bolkhovityanov' "$copyright" && grep -q 'public domain by nature' "$copyright" ||
  fail "the copyright file lacks the fonts' notices"
# The AppStream metadata.
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml >"$work/appstream" 2>&1 ||
  { cat "$work/appstream"; fail "appstreamcli validate"; }
if grep -E '^ *(E|W): ' "$work/appstream"; then fail "appstreamcli validate warns"; fi
# Maintainer, Homepage and the exit screens' address: one setting.
"$work/root/usr/bin/qd2" --headless --keys Enter --text "$work/exit.txt" || fail "qd2's exit screen"
address=$(sed -n '1s/^ //p' "$work/exit.txt")
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Simulador Didático <$address>" ] ||
  fail "Maintainer '$(dpkg-deb -f "$deb" Maintainer)' is not the exit screens' $address"
[ "$(dpkg-deb -f "$deb" Homepage)" = "https://${address#*@}/" ] ||
  fail "Homepage '$(dpkg-deb -f "$deb" Homepage)' is not the site of $address"
grep -q "https://${address#*@}/docs/menu-qd1.png" "$work"/root/usr/share/metainfo/*.qd1.metainfo.xml ||
  fail "the screenshots are not under the Homepage"
# ... which a school sets: configured with its own address, all three follow.
cmake -S . -B "$work/school" -DQD_CONTACT_ADDRESS=ti@escola.example -DQD_BENCHMARKS=OFF >"$work/school.log" 2>&1 ||
  { cat "$work/school.log"; fail "configuring with QD_CONTACT_ADDRESS"; }
grep -q 'CPACK_DEBIAN_PACKAGE_MAINTAINER "Simulador Didático <ti@escola.example>"' "$work/school/CPackConfig.cmake" &&
  grep -q 'CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://escola.example/"' "$work/school/CPackConfig.cmake" ||
  fail "the package's Maintainer or Homepage does not follow QD_CONTACT_ADDRESS"
grep -q 'SIMCORE_CONTACT_ADDRESS=..ti@escola.example' "$work/school/CMakeFiles/simcore.dir/flags.make" ||
  fail "the exit screens' address does not follow QD_CONTACT_ADDRESS"
for p in $programs; do
  entry=$work/root/usr/share/applications/$p.desktop
  desktop-file-validate "$entry" >"$work/validate" 2>&1 || { cat "$work/validate"; fail "$p.desktop is not valid"; }
  grep -qx "Exec=$p" "$entry" && grep -qx "Icon=$p" "$entry" && grep -qx "StartupWMClass=$p" "$entry" ||
    fail "$p.desktop does not start $p with its icon"
  [ ! -s "$work/validate" ] || { cat "$work/validate"; fail "$p.desktop has hints"; }
  # One main category of the desktop menus (freedesktop.org), Education; the rest are additional.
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
  # Manual pages in both languages, listing the simulations of the menu.
  for man in man/man1 man/pt/man1; do
    page=$work/root/usr/share/$man/$p.1.gz
    zcat "$page" | grep -q '^\.TH' || fail "$man/$p.1.gz is not a manual page"
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$work/man.err" >"$work/man.txt"
    [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "$man/$p.1.gz has roff warnings"; }
    zcat "$page" | sed -n '/^\.IP [0-9]*\. 4$/{n;p}' >"$work/man.sims"
    [ "$(wc -l <"$work/man.sims")" -eq "$(echo "$sims" | cut -d' ' -f"$number")" ] ||
      fail "$man/$p.1.gz lists $(wc -l <"$work/man.sims") simulations"
    "$work/root/usr/bin/$p" --headless --keys wait:1 --text "$work/menu.txt" || fail "$p's menu"
    while read -r sim; do
      grep -qF -- "$sim" "$work/menu.txt" || fail "$man/$p.1.gz lists '$sim', which its menu does not"
    done <"$work/man.sims"
    grep -q 'Ctrl+F12' "$work/man.txt" && grep -q 'F11' "$work/man.txt" || fail "$man/$p.1.gz lacks the window's keys"
  done
  zcat "$work/root/usr/share/man/pt/man1/$p.1.gz" | grep -q '^\.SH SIMULAÇÕES' || fail "the pt page of $p is not Portuguese"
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
# The Portuguese screens, whatever the machine's locale.
unset LANGUAGE LC_MESSAGES
export LC_ALL=C.UTF-8
[ "$(command -v qd1)" = /usr/bin/qd1 ] || fail "qd1 is not found in /usr/bin"
[ "$(qd1 --version)" = "qd1 $version" ] || fail "qd1 --version says '$(qd1 --version)'"
# man finds the pages in English and, asked for Portuguese, in Portuguese.
for p in $programs; do
  [ "$(man -w "$p")" = "/usr/share/man/man1/$p.1.gz" ] || fail "man $p finds '$(man -w "$p" 2>&1)'"
  [ "$(man -L pt -w "$p")" = "/usr/share/man/pt/man1/$p.1.gz" ] || fail "man -L pt $p finds '$(man -L pt -w "$p" 2>&1)'"
done
MANWIDTH=80 man -L pt qd3 2>/dev/null | grep -q 'Propagação no espaço livre e obstaculo em gume de faca' ||
  fail "man -L pt qd3 does not list the menu's simulations"
cd "$work" || exit 1
for p in $programs; do
  $p --headless --keys "wait:1 Down" --text $p.txt --shot $p.png || fail "$p headless from /usr/bin"
  file -b $p.png | grep -q 'PNG image data, 640 x 480' || fail "$p wrote no screenshot"
  # The menu's title, as its window is titled.
  grep -m1 'SIMULADOR' $p.txt | sed 's/^ *//;s/ *$//' >$p.title
done

# The menu entries start the programs: each entry's command, on a virtual X
# server, opens a window of the program's title and of the entry's class.
if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1; then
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
    # The window's icon, as the desktop reads it: width, height, then one
    # ARGB number a pixel.
    [ -n "$w" ] && xprop -id "$w" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON >"$p.icon" 2>&1
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    [ -n "$w" ] || fail "$entry opened no window of class $class: $(cat "$p.err")"
    [ "$title" = "$(tr -s ' ' <$p.title)" ] || fail "$entry opened a window titled '$title'"
    # ... the very picture of its desktop icon of that size.
    size=$(sed -n 's/^_NET_WM_ICON = \([0-9]*\), \([0-9]*\), .*/\1x\2/p' "$p.icon")
    [ -n "$size" ] || fail "the window of $p has no icon: $(head -c 200 "$p.icon")"
    icon=/usr/share/icons/hicolor/$size/apps/$p.png
    [ -f "$icon" ] || fail "the window's icon of $p is $size, a size the package has no icon of"
    { printf '_NET_WM_ICON = %s, ' "$(echo "$size" | sed 's/x/, /')"
      /usr/bin/convert "$icon" -depth 8 rgba:- | od -An -v -tu1 | awk '{
        for (i = 1; i <= NF; i++) { k++; v[k % 4] = $i
          if (k % 4 == 0) printf "%s%.0f", (n++ ? ", " : ""), v[0] * 16777216 + v[1] * 65536 + v[2] * 256 + v[3] }
      } END { print "" }'; } >"$p.want"
    cmp -s "$p.icon" "$p.want" || fail "the window's icon of $p is not the picture of $icon"
  done
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  xpid=
else
  echo "Xvfb, xdotool or xprop missing: the menu entries were not started"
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
