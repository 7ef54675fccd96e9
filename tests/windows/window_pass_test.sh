#!/bin/sh
# One interactive pass of tessaron.exe in its window under Wine, on a private X server: the
# test waits for the window, chooses the source language with the arrow keys and Enter (keys
# sent by xdotool to the window, as a user's keyboard sends them), takes a screenshot, and
# closes the window with Alt+F4. The program must have drawn the menu, moved on to the next
# question, shown its cells in their colours, and ended normally when closed.
#   window_pass_test.sh TESSARON_EXE WINEPREFIX SCREENSHOT.png
set -eu
if [ -z "${TESSARON_WINDOW_PASS_INNER:-}" ]; then
  export TESSARON_WINDOW_PASS_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x900x24" sh "$0" "$@"
fi
exe=$1 prefix=$2 shot=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/tessaron-windows-window.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The prefix's desktop process must open on this X server (see batch_translation_test.sh).
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
WINEPREFIX=$prefix wineserver -w
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine "$exe" > run.log 2>&1 &
program=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --name 'tessaron' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window came up"; cat run.log; kill $program; exit 1; }
sleep 3  # the banner and the first question are spoken and drawn
xwd -root -silent > before.xwd
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --window "$window" Down Return
sleep 3
xwd -root -silent > after.xwd
python3 "$here/xwd_to_png.py" after.xwd "$shot" 1100 800
# The banner's cells are white on the console's blue and the language menu's on its red: a
# row of each colour unbroken across many cells, as the window paints them.
colours=0
python3 "$here/screen_colours.py" after.xwd 1100 800 0,0,255:100 255,0,0:100 || colours=1
xdotool key --window "$window" alt+F4
status=0
wait $program || status=$?
# The two screens differ where the language was chosen and the next question came.
cmp -s before.xwd after.xwd && { echo "the keys changed nothing on the screen"; exit 1; }
[ "$status" -eq 0 ] || { echo "the program ended with $status after the close box"; tail run.log; exit 1; }
[ "$colours" -eq 0 ] || { echo "the cells' colours are not the console's (see $shot)"; exit 1; }
echo "screenshot: $shot"
