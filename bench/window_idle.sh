#!/usr/bin/env bash
# Measures what the desktop window costs while the game waits, on a private Xvfb server:
#   - the time from starting the program to its first picture (each of three starts);
#   - the CPU used while the game waits for a key at the seed prompt (the text screen, where the
#     cursor blinks) and at the action menu (the board, where nothing changes);
#   - the CPU used during the pauses of the computer powers' turns in a slow game.
# Usage: bench/window_idle.sh [path/to/conquest] [seconds per measurement] [window options]
#   e.g. bench/window_idle.sh build/conquest 10 "--scale 16"
set -euo pipefail

binary=${1:-build/conquest}
seconds=${2:-10}
read -r -a window_options <<<"${3:-}"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "window_idle: $tool is not installed" >&2; exit 2; }
done
[ -x "$binary" ] || { echo "window_idle: no program at $binary" >&2; exit 2; }
binary=$(realpath "$binary")  # the game runs in a scratch directory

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

# Starts the game in its window with the focus on it; sets game_pid and first_ms, the time from
# the start to the first picture shown.
start() {
  local started window
  : >"$work/trace"
  started=$(date +%s.%N)
  (cd "$work" && XDG_STATE_HOME="$work/state" CONQUEST_WINDOW_TRACE=1 \
    exec "$binary" "${window_options[@]}" 2>"$work/trace" >/dev/null) &
  game_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n1 || true)
  [ -n "$window" ] || { echo "window_idle: the game showed no window" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
  for _ in $(seq 500); do grep -q "first picture" "$work/trace" && break; sleep 0.01; done
  first_ms=$(awk -v a="$started" '/first picture at/ {printf "%.0f", 1000 * ($5 - a)}' "$work/trace")
  [ -n "$first_ms" ] || { echo "window_idle: the game reported no first picture" >&2; exit 1; }
}
stop() {
  kill "$game_pid"
  wait "$game_pid" || true
  game_pid=
}
type_text() { xdotool type --delay 20 "$1"; }

# The human's placement for seed 0: the whole pool on its first country, read from the dump of a
# headless run that stops at the first reinforcement prompt.
printf '0\nS ' >"$work/start.txt"
"$binary" --headless --keys "$work/start.txt" --dump "$work/start.json"
placement=$(python3 -c '
import json, re, sys
dump = json.load(open(sys.argv[1]))
pool = re.search(r"YOU HAVE +([0-9]+)", dump["rows"][22]).group(1)
country = next(c for c in range(1, 44) if dump["world"][c]["owner"] == 1)
print(f"{country},{pool}")' "$work/start.json")

firsts=()
start
firsts+=("$first_ms")
sleep 1
seed_cpu=$(measure "$game_pid")
type_text "0"; xdotool key Return
type_text "F"; xdotool key space
type_text "$placement"; xdotool key Return
sleep 1
menu_cpu=$(measure "$game_pid")
stop

# A slow game: after the human passes, the computer powers' turns with their pauses of 2 and 4
# seconds follow; the first 10 seconds are spent mostly waiting in those pauses.
start
firsts+=("$first_ms")
type_text "0"; xdotool key Return
type_text "S"; xdotool key space
type_text "$placement"; xdotool key Return
type_text "P"
pause_cpu=$(measure "$game_pid")
stop

start
firsts+=("$first_ms")
stop

renderer_note=$(glxinfo -B 2>/dev/null | awk -F': ' '/OpenGL renderer/ {print $2}' || true)
echo "window on Xvfb 1920x1080 ${window_options[*]} (${renderer_note:+GL: $renderer_note, }$seconds s each):"
echo "  time to first picture:           ${firsts[*]} ms (three starts)"
echo "  waiting at the seed prompt:      ${seed_cpu}% of one core (blinking cursor)"
echo "  waiting at the action menu:      ${menu_cpu}% of one core"
echo "  slow game, computer turns:       ${pause_cpu}% of one core (pauses and drawing)"
