#!/bin/sh
# The window host as a person meets it, on a virtual X server: the menu opens
# in a window titled with the program's title, takes keys, saves a screenshot
# on F12, ends through its exit screen (whose text goes to standard output)
# and ends at once when asked to by the desktop.
# Usage: window_check.sh BUILD_DIR. Exit 77 (skipped) without Xvfb/xdotool.
set -u
bin=$1
command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 || { echo "Xvfb or xdotool missing"; exit 77; }

work=$(mktemp -d)
xpid=
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY SDL_AUDIODRIVER=dummy
# In a sanitizer build the X11, D-Bus and GL libraries leave allocations
# behind at exit that are not ours; the unit tests check our own code.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

find_window() {
  timeout 10 xdotool search --sync --name "^$1\$" 2>/dev/null | head -n 1
}

# 1. The menu, its keys and the exit screen.
cd "$work" || exit 1
"$bin/qd3" >out3 2>err3 &
pid=$!
w=$(find_window "SIMULADOR  DIDATICO  QD-3")
[ -n "$w" ] || fail "no window titled SIMULADOR  DIDATICO  QD-3"
# (the release of Return may reach a window already gone: not an error)
xdotool key --window "$w" Down Up Escape x Return 2>/dev/null
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "qd3 did not end on Enter at Fim !"; }
wait "$pid"; status=$?
[ "$status" -eq 0 ] || fail "qd3 ended with status $status: $(cat err3)"
grep -q '^ contato@' out3 || fail "exit screen not on standard output: $(cat out3)"

# 2. F12 screenshot, then the desktop closes the program.
"$bin/qd1" >out1 2>err1 &
pid=$!
w=$(find_window "SIMULADOR  DIDATICO  QD-1")
[ -n "$w" ] || fail "no window titled SIMULADOR  DIDATICO  QD-1"
xdotool key --window "$w" F12
for _ in $(seq 50); do grep -q 'Screenshot saved' out1 && break; sleep 0.1; done
shot=$(sed -n 's/^Screenshot saved: //p' out1)
[ -n "$shot" ] && [ -s "$shot" ] || fail "F12 saved no screenshot: $(cat out1)"
case $shot in qd1-????????-??????.png) ;; *) fail "unexpected screenshot name $shot" ;; esac
kill -TERM "$pid"
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "qd1 did not end when closed"; }
wait "$pid"; status=$?
[ "$status" -eq 0 ] || fail "qd1 ended with status $status when closed: $(cat err1)"
echo "window host: ok"
