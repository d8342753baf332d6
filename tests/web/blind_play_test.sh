#!/usr/bin/env bash
# A whole fast game played blind: tests/web/blind_player.mjs plays the page in headless Chromium
# from its accessibility tree alone (the question status, the message log, the announcements and
# the text board) and presses keys, placing, attacking and moving from what it read, until one
# side owns the world. Then the native program is given the keys it pressed and must end the same
# way: the same winner, and the world the board table showed at the end. First the player plays
# the stand-in page of tests/web/fixtures, whose answers are known, so that a fault of the player
# is told apart from a fault of the page.
#
#   tests/web/blind_play_test.sh NATIVE_BUILD SITE
#
# Needs node, chromium and puppeteer-core (npm ci in tests/web).
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: tests/web/blind_play_test.sh NATIVE_BUILD SITE" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
native=$(cd "$1" && pwd)/conquest
site=$(cd "$2" && pwd)
# The seed of the game: the player conquers the world in 13 cycles, with placements, attacks and
# troop moves in most of its turns (549 keys), in about four minutes: at each answer the player
# waits until what a screen reader is handed to say has come, and before the answer's last key to
# see that nothing is said as it is typed.
seed=73

[ -d "$here/node_modules/puppeteer-core" ] ||
  { echo "blind_play_test.sh: puppeteer-core is missing (run npm ci in tests/web)" >&2; exit 2; }

work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The site and the stand-in page served from 127.0.0.1 on a free port, for 15 minutes at most.
mkdir "$work/www"
ln -s "$site" "$work/www/site"
ln -s "$here/fixtures" "$work/www/fixtures"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
timeout 900 python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/www" > "$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/site/index.html')" 2> /dev/null; then break; fi
  sleep 0.1
done

# Plays URL with the seed, writing the keys to $work/NAME.keys and the report to $work/NAME.json.
# The player bounds its own game to 10 minutes; timeout is the backstop.
play() {
  timeout --kill-after=10 660 node "$here/blind_player.mjs" "$1" "$seed" "$work/$2.keys" "$work/$2.json"
}

if ! play "http://127.0.0.1:$port/fixtures/blind_mock.html" mock; then
  echo "blind play: FAIL (the player could not play the stand-in page)"
  exit 1
fi
if [ "$(cat "$work/mock.keys")" != "$(printf '%s\nF 1,2\nA4\n1\nY6\nM2\n1\n2' "$seed")" ]; then
  echo "blind play: the player pressed $(od -An -c "$work/mock.keys" | tr -s ' ') on the stand-in page" >&2
  echo "blind play: FAIL (the player answered the stand-in page wrongly)"
  exit 1
fi

# A refused answer ends the game at once with the refusal named (the player never gives one).
if play "http://127.0.0.1:$port/fixtures/blind_mock.html?refuse" refused 2> "$work/refused.err" ||
  ! grep -q 'refused an answer: "THAT IS NOT YOUR COUNTRY"' "$work/refused.err"; then
  cat "$work/refused.err" >&2
  echo "blind play: FAIL (a refusal on the stand-in page did not stop the player with its message)"
  exit 1
fi

# A question announced twice ends the game at once with the announcements named.
if play "http://127.0.0.1:$port/fixtures/blind_mock.html?twice" twice 2> "$work/twice.err" ||
  ! grep -q 'was announced 2 times' "$work/twice.err"; then
  cat "$work/twice.err" >&2
  echo "blind play: FAIL (a question announced twice on the stand-in page did not stop the player)"
  exit 1
fi

if ! play "http://127.0.0.1:$port/site/index.html" game; then
  cp "$work/game.keys" "${TMPDIR:-/tmp}/blind-play-failed.keys" 2> /dev/null || true
  echo "blind play: FAIL (the keys pressed so far: ${TMPDIR:-/tmp}/blind-play-failed.keys)"
  exit 1
fi
"$native" --headless --keys "$work/game.keys" --dump "$work/native.json" --transcript "$work/native.transcript"

if node "$here/blind_compare.mjs" "$work/game.json" "$work/native.json" "$work/native.transcript" "$work/game.keys"; then
  echo "blind play: pass"
else
  cp "$work/game.keys" "${TMPDIR:-/tmp}/blind-play-failed.keys" 2> /dev/null || true
  echo "blind play: FAIL (the keys: ${TMPDIR:-/tmp}/blind-play-failed.keys)"
  exit 1
fi
