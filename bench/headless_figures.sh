#!/usr/bin/env bash
# The figures of headless games that the in-process benchmarks cannot take:
#   - per game, over the scripted human's victories: keys, random fractions, cycles, boards drawn,
#     attack plans (each a survey and a focus), battle exchanges and instructions, and the
#     instructions' share spent recording boards (valgrind's callgrind, in-process in scripted_keys);
#   - that a headless run rasterises no pixels unless it saves a screenshot (callgrind on the real
#     program: calls of Picture::flush and rasterBoard);
#   - the peak resident memory of the real program playing a whole game (/usr/bin/time -v).
# Usage: bench/headless_figures.sh [build directory] [games]
set -euo pipefail

build=${1:-build}
games=${2:-64}
program=$build/conquest
keys_tool=$build/bench/scripted_keys
here=$(cd "$(dirname "$0")" && pwd)
for tool in valgrind callgrind_annotate python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "headless_figures: $tool is not installed" >&2; exit 2; }
done
for file in "$program" "$keys_tool"; do
  [ -x "$file" ] || { echo "headless_figures: no program at $file" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first $games seeds from 0 whose game ends in a victory (a few end in a stalemate instead).
seeds=()
seed=0
while [ "${#seeds[@]}" -lt "$games" ]; do
  if "$keys_tool" "$work" "$seed" | grep -q " victory "; then seeds+=("$seed"); fi
  seed=$((seed + 1))
done
"$keys_tool" "$work" "${seeds[@]}" >"$work/games.txt"
stalemates=$((seed - games))

valgrind --tool=callgrind --toggle-collect='conquest::runGame*' \
  --callgrind-out-file="$work/games.callgrind" "$keys_tool" "$work" "${seeds[@]}" >/dev/null 2>&1
board_share=$(callgrind_annotate --inclusive=yes "$work/games.callgrind" 2>/dev/null |
  awk '/PROGRAM TOTALS/ {gsub(",", "", $1); total = $1}
       /board.cpp:conquest::drawBoardFromTables\(conquest::ScreenServices/ {gsub(",", "", $1); board = $1}
       END {printf "%.0f %.1f\n", total, 100 * board / total}')
read -r instructions board_percent <<<"$board_share"
read -r boards flushes surveys exchanges < <("$here/callgrind_calls.py" "$work/games.callgrind" \
  'conquest::drawBoardFromTables(conquest::ScreenServices' 'Picture::flush' 'conquest::planAttack' \
  'battleExchange' | awk '{printf "%s ", $2} END {print ""}')

echo "scripted human, $games victories from seed 0 ($stalemates stalemate seeds skipped), per game:"
awk -v g="$games" '{k += $5; f += $7; c += $9; if ($5 < lo || NR == 1) lo = $5; if ($5 > hi) hi = $5}
  END {printf "  keys            %.0f (%d to %d)\n  fractions       %.0f\n  cycles          %.1f\n",
       k / g, lo, hi, f / g, c / g}' "$work/games.txt"
awk -v g="$games" -v b="$boards" -v s="$surveys" -v e="$exchanges" -v i="$instructions" \
  -v p="$board_percent" -v f="$flushes" 'BEGIN {
  printf "  boards drawn    %.0f\n  attack plans    %.0f\n  exchanges       %.0f\n", b / g, s / g, e / g
  printf "  instructions    %.2f million, %s%% of them recording boards\n", i / g / 1e6, p
  printf "  pixel flushes   %d in all %d games\n", f, g}'

# The real program: pixels only for a screenshot.
first=$work/seed-${seeds[0]}.keys
for output in "--dump $work/dump.json" "--dump $work/dump.json --screenshot $work/shot.png"; do
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --callgrind-out-file="$work/program.callgrind" \
    "$program" --headless --keys "$first" $output >/dev/null 2>&1
  read -r flush raster < <("$here/callgrind_calls.py" "$work/program.callgrind" 'Picture::flush' \
    'conquest::rasterBoard' | awk '{printf "%s ", $2} END {print ""}')
  echo "conquest --headless ${output//$work\//}: Picture::flush $flush, rasterBoard $raster calls"
done

# Peak memory of the real program for a few whole games, the stalemate to the cycle limit too.
echo "peak resident memory of conquest --headless (whole game, dump and screenshot):"
rss=$(/usr/bin/time -f "%M" "$program" --version 2>&1 >/dev/null | tail -n1)
printf "  %-14s %6d KiB  (the program and its libraries, no game)\n" "--version" "$rss"
"$keys_tool" "$work" 7 >/dev/null
for keys in "$first" "$work/seed-${seeds[1]}.keys" "$work/seed-7.keys"; do
  rss=$(/usr/bin/time -f "%M" "$program" --headless --keys "$keys" --dump "$work/dump.json" \
    --screenshot "$work/shot.png" 2>&1 >/dev/null | tail -n1)
  ended=$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["ended"], d["winner"] or "no winner")' \
    "$work/dump.json")
  printf "  %-14s %6d KiB  (%s)\n" "$(basename "$keys")" "$rss" "$ended"
done
