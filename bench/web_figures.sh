#!/usr/bin/env bash
# The browser edition's figures, side by side with the native program's (a benchmark, not a test):
#   1. whole games a second in one process: bench/web/game_rate built natively and for node
#      (goal: node within 3 times native);
#   2. one headless run of a whole game as a process: conquest against node conquest-cli.js;
#   3. the page's load to its first picture in Chromium from a local server (goal: under 1 s);
#   4. the page resuming a stored game of 60 and of 1,000 cycles (goal: under 1 s), and the
#      processor time Chromium takes while the page waits at each question
#      (bench/web_page_figures.py).
#
#   bench/web_figures.sh NATIVE_BUILD WEB_BUILD SITE [SECONDS]
#
# WEB_BUILD is tools/build-web.sh's build folder (build-web/), SITE its output.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: bench/web_figures.sh NATIVE_BUILD WEB_BUILD SITE [SECONDS]" >&2
  exit 2
fi
native_build=$(cd "$1" && pwd)
web_build=$(cd "$2" && pwd)
site=$(cd "$3" && pwd)
seconds=${4:-5}
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== whole games a second, in one process ($seconds s each, one core)"
native_rate=$(taskset -c 2 "$native_build/bench/game_rate" "$seconds" | awk '{print $6}')
node_rate=$(taskset -c 2 node "$web_build/game_rate.js" "$seconds" | awk '{print $6}')
echo "native: $native_rate games/s"
echo "node:   $node_rate games/s"
python3 -c "import sys; print(f'native/node: {float(sys.argv[1]) / float(sys.argv[2]):.2f} (goal: at most 3)')" \
  "$native_rate" "$node_rate"

echo "== one whole game as a process (seed 0, victory), mean of 20 runs"
"$native_build/bench/scripted_keys" "$work" 0 > /dev/null
runs() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq 20); do "$@" --headless --keys "$work/seed-0.keys" --dump /dev/null; done
  end=$(date +%s%N)
  echo $(((end - start) / 20000000))
}
echo "native:  $(runs "$native_build/conquest") ms"
echo "node:    $(runs node "$site/conquest-cli.js") ms"
echo "node -e '': $( (s=$(date +%s%N); for _ in $(seq 20); do node -e ''; done; e=$(date +%s%N); echo $(((e - s) / 20000000))) ) ms (starting node alone)"

echo "== the page: load to first picture, Chromium from 127.0.0.1 (5 loads)"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
timeout 900 python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" > /dev/null 2>&1 &
server=$!
sleep 0.5
browser=$(command -v chromium || command -v chromium-browser)
flags=(--headless --disable-gpu --disable-background-networking --disable-component-update --no-first-run)
if [ "$(id -u)" -eq 0 ]; then flags+=(--no-sandbox); fi
# Real time, not virtual: the page notes the time of its first picture since navigation start. A
# dump taken before the game has drawn (the browser's own timing) is tried again.
readings=0
for n in $(seq 15); do
  [ "$readings" -lt 5 ] || break
  value=$(timeout 60 "$browser" "${flags[@]}" --user-data-dir="$work/profile-$n" --timeout=3000 \
    --dump-dom "http://127.0.0.1:$port/index.html" 2> /dev/null |
    grep -o 'data-first-picture="[0-9]*"' | tr -dc '0-9' || true)
  if [ -n "$value" ]; then
    echo "first picture after $value ms"
    readings=$((readings + 1))
  fi
done

echo "== the page: resuming, and waiting at each question (bench/web_page_figures.py)"
python3 "$(dirname "$0")/web_page_figures.py" "http://127.0.0.1:$port/index.html" "$native_build" 15
