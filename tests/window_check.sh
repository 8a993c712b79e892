#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The window host as a person meets it, on a virtual X server: the menu opens
# in a window titled with the program's title, takes keys, saves a screenshot
# on F12 and a recording between two Ctrl+F12, ends through its exit screen
# (whose text goes to standard output), ends at once when asked to by the
# desktop or when its window is destroyed, takes every keypad key as its
# twin with NumLock off and on, and keeps its picture centred in a window
# far wider than 4:3.
# Usage: window_check.sh BUILD_DIR. Exit 77 (skipped) without Xvfb/xdotool.
set -u
bin=$1
command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && command -v xset >/dev/null 2>&1 ||
  { echo "Xvfb, xdotool or xset missing"; exit 77; }

work=$(mktemp -d)
xpid=
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$work"/err* 2>/dev/null; exit 1; }

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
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

# Starts qd3 in a window (standard output and error into out$1 and err$1),
# sets its orbit moving and Ctrl+F12's recording going; sets pid and w.
start_orbit_recording() {
  "$bin/qd3" >"out$1" 2>"err$1" &
  pid=$!
  w=$(find_window "SIMULADOR  DIDATICO  QD-3")
  [ -n "$w" ] || fail "no window titled SIMULADOR  DIDATICO  QD-3"
  xdotool key --window "$w" Down Return Return
  sleep 0.5
  xdotool key --window "$w" ctrl+F12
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
# 3. Keys a student presses: the keypad's arrows (NumLock off) move the
#    selection, F1 ends a picture that any key ends (the chrominance chart).
#    Screenshots by ImageMagick where it is installed.
grab() {  # window file
  xdotool windowmove --sync "$1" 0 0 2>/dev/null
  sleep 0.3
  import -window "$1" "$2" 2>/dev/null
}
# Whether the strip of the picture (width x height + x + y) has a pixel that is not black.
lit() {
  convert "$1" -crop "$2" +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info: 2>/dev/null | grep -qv '^0$'
}
"$bin/qd4" >out4 2>err4 &
pid=$!
w=$(find_window "SIMULADOR  DIDATICO  QD-4")
[ -n "$w" ] || fail "no window titled SIMULADOR  DIDATICO  QD-4"
xdotool key --window "$w" KP_Up KP_Up KP_Up KP_Up KP_Up Return
sleep 1
xdotool key --window "$w" F1
sleep 0.5
xdotool key --window "$w" F12
for _ in $(seq 50); do grep -q 'Screenshot saved' out4 && break; sleep 0.1; done
shot=$(sed -n 's/^Screenshot saved: //p' out4)
[ -n "$shot" ] || fail "F12 saved no screenshot: $(cat out4)"
if command -v import >/dev/null 2>&1; then
  # The menu is back (its frame at the top left), with "Fim !" selected.
  lit "$shot" 1x1+2+2 || fail "F1 did not end the chrominance chart"
  lit "$shot" 1x1+20+358 || fail "the menu's selection box is not on Fim !"
fi

# 4. Every line of the menu's frames at window sizes that are not whole
#    multiples of the screen: the outer frame's top and left edges, the
#    selection box's bottom edge.
if command -v import >/dev/null 2>&1; then
  for size in "500 900" "800 600" "1000 500"; do
    set -- $size
    xdotool windowsize --sync "$w" "$1" "$2"
    grab "$w" size.png
    dw=$1 dh=$(( $1 * 3 / 4 ))
    [ "$dh" -gt "$2" ] && { dh=$2; dw=$(( $2 * 4 / 3 )); }
    ox=$(( ($1 - dw) / 2 )) oy=$(( ($2 - dh) / 2 ))
    # A strip across each line: screen pixel rows (or columns) 1 to 3 around it.
    top=$(( oy + dh * 1 / 480 ))  left=$(( ox + dw * 1 / 640 ))
    lit size.png "40x$(( dh * 3 / 480 + 2 ))+$(( ox + dw / 2 ))+$top" || fail "top edge of the frame lost at $1 x $2"
    lit size.png "$(( dw * 3 / 640 + 2 ))x40+$left+$(( oy + dh / 2 ))" || fail "left edge of the frame lost at $1 x $2"
    bottom=$(( oy + dh * 357 / 480 ))
    lit size.png "40x$(( dh * 3 / 480 + 2 ))+$(( ox + dw / 2 ))+$bottom" || fail "selection box lost at $1 x $2"
  done
fi
kill -TERM "$pid"
wait "$pid"

# 5. A beep where there may be no sound device: silent on standard error
#    (the orbit beeps when Page Up passes the fastest pace).
env -u SDL_AUDIODRIVER "$bin/qd3" >outb 2>errb &
pid=$!
w=$(find_window "SIMULADOR  DIDATICO  QD-3")
[ -n "$w" ] || fail "no window titled SIMULADOR  DIDATICO  QD-3"
xdotool key --window "$w" Down Return
sleep 0.5
xdotool key --window "$w" Return
sleep 0.5
xdotool key --window "$w" Prior Prior Prior Prior
sleep 1
kill -TERM "$pid"
wait "$pid"
[ ! -s errb ] || fail "the beep wrote on standard error: $(head -3 errb)"

# 6. A display that does not answer: one line and status 1, at once.
start=$(date +%s)
DISPLAY=:77 "$bin/qd1" >out77 2>err77
status=$?
[ "$status" -eq 1 ] || fail "DISPLAY=:77 gave status $status"
[ "$(wc -l <err77)" -eq 1 ] || fail "DISPLAY=:77 said more than one line: $(cat err77)"
[ $(( $(date +%s) - start )) -le 2 ] || fail "DISPLAY=:77 took more than 2 s"
# 6. Ctrl+F12 records what the window shows into a time-stamped GIF, and
#    Ctrl+F12 again ends it: a second and a half of the moving orbit.
start_orbit_recording 6
sleep 1.5
xdotool key --window "$w" ctrl+F12
for _ in $(seq 50); do grep -q 'Recording saved' out6 && break; sleep 0.1; done
gif=$(sed -n 's/^Recording saved: \([^ ]*\) .*/\1/p' out6)
case $gif in qd3-????????-??????.gif) ;; *) fail "Ctrl+F12 saved no recording: $(cat out6)" ;; esac
grep -q "^Recording started: $gif " out6 || fail "the start of the recording was not said: $(cat out6)"
[ -s "$gif" ] || fail "recording $gif is empty"
if command -v identify >/dev/null 2>&1; then
  # One line a frame: its width, height and delay in hundredths.
  identify -format '%w %h %T\n' "$gif" >frames6 2>/dev/null || fail "identify cannot read $gif"
  head -n 1 frames6 | grep -q '^640 480 ' || fail "the first frame is not the whole screen: $(head -n 1 frames6)"
  n=$(wc -l <frames6)
  [ "$n" -ge 20 ] || fail "only $n frames in 1.5 s of the orbit"
  total=$(awk '{ s += $3 } END { print s }' frames6)
  [ "$total" -ge 120 ] && [ "$total" -le 300 ] || fail "the delays add up to $total hundredths for about 1.5 s"
fi
kill -TERM "$pid"
wait "$pid"

# 7. The keypad: with NumLock off its keys are the cursor block's (and Enter
#    is Enter), with NumLock on they type digits. The Fourier synthesizer
#    reads them all; after each group of keys, the window's F12 picture must
#    be the headless run's picture after the twin keys (both are the PNG of
#    the program's own screen, byte for byte). Each group is chosen so that
#    a swapped pair (Up/Down, PgUp/PgDn, Home/End, Ins/Del) or a dead key
#    gives another picture.
numlock() { xset q | sed -n 's/.*Num Lock: *\(o[nf]*\).*/\1/p'; }
set_numlock() {
  [ "$(numlock)" = "$1" ] || xdotool key Num_Lock
  [ "$(numlock)" = "$1" ] || fail "NumLock did not switch $1"
}
set_numlock off
"$bin/qd1" --seed 1 >out7 2>err7 &
pid=$!
w=$(find_window "SIMULADOR  DIDATICO  QD-1")
[ -n "$w" ] || fail "no window titled SIMULADOR  DIDATICO  QD-1"
shots=0
shoot() {  # F12 once the keys before it have been drawn
  sleep 0.5
  xdotool key --window "$w" F12
  shots=$((shots + 1))
  for _ in $(seq 50); do [ "$(grep -c 'Screenshot saved' out7)" -ge "$shots" ] && return; sleep 0.1; done
  fail "F12 saved no screenshot: $(cat out7)"
}
# The menu's first entry, its help screen, the drawing (a random signal,
# which the third Enter stops), then example 1 from the main keyboard.
xdotool key --window "$w" KP_Down KP_Enter; sleep 0.3
xdotool key --window "$w" KP_Enter; sleep 0.5
xdotool key --window "$w" KP_Enter 1; shoot
xdotool key --window "$w" KP_Next KP_Next KP_Up KP_Up KP_Up KP_Down KP_Right; shoot
xdotool key --window "$w" KP_Prior KP_Left; shoot
xdotool key --window "$w" KP_Home KP_Home KP_Home KP_End; shoot
xdotool key --window "$w" KP_Insert; shoot
xdotool key --window "$w" KP_Delete; shoot
set_numlock on
xdotool key --window "$w" KP_3; shoot
xdotool key --window "$w" KP_8 KP_Add KP_Add KP_Subtract; shoot
# Keypad Enter with NumLock on, on "Fim !": the program ends.
xdotool key --window "$w" Escape; sleep 0.3
xdotool key --window "$w" KP_Enter 2>/dev/null
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "keypad Enter with NumLock on did not end qd1 at Fim !"; }
wait "$pid"; status=$?
set_numlock off
[ "$status" -eq 0 ] || fail "qd1 ended with status $status: $(cat err7)"
"$bin/qd1" --seed 1 --headless --keys "Down Enter Enter wait:2 Enter '1' wait:2 shot:k1.png
  PgDn PgDn Up Up Up Down Right wait:2 shot:k2.png  PgUp Left wait:2 shot:k3.png
  Home Home Home End wait:2 shot:k4.png  Ins wait:2 shot:k5.png  Del wait:2 shot:k6.png
  '3' wait:2 shot:k7.png  '8+' '+-' wait:2 shot:k8.png" 2>err7h || fail "headless keypad twin run: $(cat err7h)"
i=1
for shot in $(sed -n 's/^Screenshot saved: //p' out7); do
  cmp -s "$shot" "k$i.png" || fail "keypad group $i did not act as its twin keys ($shot against k$i.png)"
  i=$((i + 1))
done
[ "$i" -eq 9 ] || fail "only $((i - 1)) of 8 keypad pictures"

# 8. A window far wider than 4:3: the picture (the menu's frame spans it
#    almost edge to edge) stands in the middle, with equal black bars.
if command -v import >/dev/null 2>&1; then
  "$bin/qd2" >out8 2>err8 &
  pid=$!
  w=$(find_window "SIMULADOR  DIDATICO  QD-2")
  [ -n "$w" ] || fail "no window titled SIMULADOR  DIDATICO  QD-2"
  xdotool windowsize --sync "$w" 1800 600
  grab "$w" wide.png
  # width height x y of what is not black, and the screenshot's width
  set -- $(convert wide.png -format '%@ %w' info: 2>/dev/null | tr 'x+' '  ')
  [ $# -eq 5 ] || fail "cannot measure the picture in the wide window"
  bw=$1 bx=$3 width=$5
  [ "$width" -eq 1800 ] || fail "the window is $width wide, not 1800"
  left=$bx right=$((width - bx - bw))
  [ "$left" -gt 400 ] || fail "the picture is not centred in a wide window: it starts at x = $left"
  [ $((left - right)) -le 4 ] && [ $((right - left)) -le 4 ] ||
    fail "the picture is off centre in a wide window: bars of $left and $right pixels"
  kill -TERM "$pid"
  wait "$pid"
fi

# 9. The window destroyed from outside (xdotool windowclose) while the orbit
#    runs and a recording is on: the program ends as when the window is
#    closed (status 0, nothing on standard error) and the recording is saved.
start_orbit_recording 9
sleep 1
xdotool windowclose "$w"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "qd3 did not end when its window was destroyed"; }
wait "$pid"; status=$?
[ "$status" -eq 0 ] || fail "a destroyed window ended qd3 with status $status: $(cat err9)"
[ ! -s err9 ] || fail "a destroyed window wrote on standard error: $(head -3 err9)"
gif=$(sed -n 's/^Recording saved: \([^ ]*\) .*/\1/p' out9)
[ -n "$gif" ] && [ -s "$gif" ] || fail "the recording was not saved when the window was destroyed: $(cat out9)"
[ "$(tail -c 1 "$gif" | od -An -tx1 | tr -d ' ')" = 3b ] || fail "the recording $gif has no GIF trailer"

# ---- pointer: a click on a menu entry starts it --------------------------
# qd3 in a window taller than 4:3 (the picture letterboxed in its middle): a
# click on the first entry's box, mapped through the letterbox (unmapped,
# the point would be on the sixth entry), starts the orbit (its help
# screen, as Down and Enter show it); a click above the picture does
# nothing.
check_menu_click() {
  "$bin/qd3" >outc 2>errc &
  pid=$!
  w=$(find_window "SIMULADOR  DIDATICO  QD-3")
  [ -n "$w" ] || fail "no window titled SIMULADOR  DIDATICO  QD-3"
  xdotool windowsize --sync "$w" 640 800
  sleep 0.5
  # The picture: 640 x 480 at y 160; entry 1's box spans y 103 to 135 of it.
  xdotool mousemove --window "$w" 320 100 click 1
  sleep 0.3
  xdotool mousemove --window "$w" 320 $(( 160 + 119 )) click 1
  sleep 1
  xdotool key --window "$w" F12
  for _ in $(seq 50); do grep -q 'Screenshot saved' outc && break; sleep 0.1; done
  shot=$(sed -n 's/^Screenshot saved: //p' outc)
  [ -n "$shot" ] || fail "F12 saved no screenshot after the click: $(cat outc)"
  if command -v compare >/dev/null 2>&1; then
    "$bin/qd3" --headless --keys "Down Enter wait:1" --shot want-click.png || fail "qd3 headless"
    differ=$(compare -metric AE "$shot" want-click.png null: 2>&1)
    [ "$differ" = 0 ] || fail "a click on the first entry did not start the orbit ($differ pixels differ from its help screen)"
  fi
  kill -TERM "$pid"
  wait "$pid"
}
check_menu_click

echo "window host: ok"
