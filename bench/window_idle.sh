#!/usr/bin/env bash
# Measures what the desktop window costs while the game waits, on a private Xvfb server:
#   - the time from starting the program to its first picture;
#   - the CPU used while the game waits for a key, on the start-up text screen (where the cursor
#     blinks) and on the board (where nothing changes);
#   - the CPU used during the pauses of the computer powers' turns (a slow game).
# Usage: bench/window_idle.sh [path/to/conquest] [seconds per measurement]
set -euo pipefail

binary=${1:-build/conquest}
seconds=${2:-10}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window_idle: $tool is not installed" >&2; exit 2; }
done
[ -x "$binary" ] || { echo "window_idle: no program at $binary" >&2; exit 2; }
binary=$(realpath "$binary")

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percent of one core used by process $1 over the next $seconds seconds.
measure() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$seconds"
  after=$(cpu_ticks "$1")
  awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * d / t / s}'
}

# Starts the game in a window and sets first_ms to the time until its first picture.
first_ms=
start() {
  local started window
  started=$(date +%s.%N)
  (cd "$work" && CONQUEST_WINDOW_TRACE=1 exec "$binary" "$@" 2>"$work/trace" >/dev/null) &
  game_pid=$!
  window=$(xdotool search --sync --onlyvisible --pid "$game_pid" | head -n1)
  xdotool windowfocus --sync "$window"
  for _ in $(seq 200); do grep -q "first picture" "$work/trace" && break; sleep 0.01; done
  first_ms=$(awk -v a="$started" '/first picture at/ {printf "%.0f", 1000 * ($5 - a)}' "$work/trace")
}
stop() {
  kill "$game_pid"
  wait "$game_pid" || true
  game_pid=
}

start
first=$first_ms
sleep 1
text_cpu=$(measure "$game_pid")
xdotool type --delay 20 "0"
xdotool key Return
xdotool type --delay 20 "F"
xdotool key space
sleep 1
board_cpu=$(measure "$game_pid")
stop

# A slow game whose human places the whole pool on one country and passes: the computer powers'
# turns with their pauses of 2 and 4 seconds follow. The placement comes from a headless run.
pause_cpu="not measured (needs python3)"
if command -v python3 >/dev/null; then
  printf '0\nS ' >"$work/start.txt"
  "$binary" --headless --keys "$work/start.txt" --dump "$work/start.json"
  placement=$(python3 -c '
import json, re, sys
dump = json.load(open(sys.argv[1]))
pool = re.search(r"YOU HAVE +([0-9]+)", dump["rows"][22]).group(1)
country = next(c for c in range(1, 44) if dump["world"][c]["owner"] == 1)
print(f"{country},{pool}")' "$work/start.json")
  start
  xdotool type --delay 20 "0"
  xdotool key Return
  xdotool type --delay 20 "S"
  xdotool key space
  xdotool type --delay 20 "$placement"
  xdotool key Return
  xdotool type --delay 20 "P"
  sleep 0.5
  pause_cpu="$(measure "$game_pid")% of one core (pauses and drawing)"
  stop
fi

renderer_note=$(glxinfo -B 2>/dev/null | awk -F': ' '/OpenGL renderer/ {print $2}' || true)
echo "window on Xvfb 1920x1080 (window 1280x960${renderer_note:+, GL: $renderer_note}), $seconds s each:"
echo "  time to first picture:            ${first} ms"
echo "  waiting for a key, text screen:   ${text_cpu}% of one core (blinking cursor)"
echo "  waiting for a key, board:         ${board_cpu}% of one core"
echo "  slow game, computer turns:        ${pause_cpu}"
