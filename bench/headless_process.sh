#!/usr/bin/env bash
# What a whole headless game costs as a process, side by side with starting /bin/true:
#   - the wall time of N runs of each, in turn, the best of three rounds (hyperfine when it is
#     installed, a shell loop otherwise);
#   - the peak resident memory of the game (/usr/bin/time -v), and the libraries it loads.
# Goals: a whole game within 4 times the cost of /bin/true, and under 5 MiB at its peak.
# Usage: bench/headless_process.sh [path/to/conquest] [runs]
set -euo pipefail

program=${1:-build/conquest}
runs=${2:-200}
here=$(cd "$(dirname "$0")" && pwd)
game=$here/../tests/data/seed0_market_wins.keys  # a whole game: the Common Market wins
[ -x "$program" ] || { echo "headless_process: no program at $program" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "headless_process: /usr/bin/time is not installed" >&2; exit 2; }
[ "$("$program" --headless --keys "$game" --dump - | grep -c '"ended": "victory"')" = 1 ] || {
  echo "headless_process: $game is not a whole game for $program" >&2
  exit 2
}
play=("$program" --headless --keys "$game" --dump /dev/null)

# Seconds for $runs runs of the command.
loop() {
  local start end
  start=$(date +%s.%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null; done
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.6f", b - a}'
}

if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 20 --runs "$runs" /bin/true "${play[*]}"
  exit 0
fi

best_true=999
best_game=999
for _ in 1 2 3; do
  t=$(loop /bin/true)
  g=$(loop "${play[@]}")
  best_true=$(awk -v a="$best_true" -v b="$t" 'BEGIN {print (b < a) ? b : a}')
  best_game=$(awk -v a="$best_game" -v b="$g" 'BEGIN {print (b < a) ? b : a}')
done
rss=$(/usr/bin/time -v "${play[@]}" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}')
libraries=$(ldd "$program" | awk '$1 !~ /linux-vdso|ld-linux/ {printf "%s ", $1}')

awk -v t="$best_true" -v g="$best_game" -v n="$runs" -v rss="$rss" 'BEGIN {
  printf "%d runs each, best of three rounds:\n", n
  printf "  /bin/true                   %7.3f ms a run\n", 1000 * t / n
  printf "  conquest, a whole game      %7.3f ms a run  (%.2f times /bin/true; goal: at most 4)\n",
         1000 * g / n, g / t
  printf "  peak resident memory        %7d KiB      (goal: under 5120)\n", rss
}'
echo "  libraries: $libraries"
