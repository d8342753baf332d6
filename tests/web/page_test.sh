#!/usr/bin/env bash
# The page in Debian's headless Chromium, served from a local static server: with run=headless a
# dozen key scripts give the dump and the transcript of the native program exactly; a malformed
# script shows the native program's message and starts no game; and a screenshot of the page in
# normal mode shows the board; the page played with keys and a click (page_play.py); the regions
# a screen reader reads (page_reader.py); the page as a keyboard, screen-reader, returning and
# phone player meets it (page_checks.py); its odds, hints and clicks (page_decisions.py); its
# replay viewer (page_viewer.py); two tabs on one stored game (page_tabs.py); its history of
# games (page_history.py); and its advisor (page_advice.py).
#
#   tests/web/page_test.sh NATIVE_BUILD SITE [SCREENSHOT]
#
# SCREENSHOT (default: none kept) is where the screenshot of the page is written.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: tests/web/page_test.sh NATIVE_BUILD SITE [SCREENSHOT]" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/../.." && pwd)
native_build=$(cd "$1" && pwd)
native=$native_build/conquest
scripted=$(cd "$1" && pwd)/bench/scripted_keys
site=$(cd "$2" && pwd)
screenshot=${3:-}
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "page_test.sh: chromium is missing" >&2; exit 2; }

work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A static server on a free port of 127.0.0.1, stopped at the end (and after 10 minutes at most).
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
timeout 600 python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" > "$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2> /dev/null; then break; fi
  sleep 0.1
done

flags=(--headless --disable-gpu --disable-background-networking --disable-component-update
  --no-first-run --hide-scrollbars)
if [ "$(id -u)" -eq 0 ]; then flags+=(--no-sandbox); fi

# Loads the page with the given query and prints its DOM once the run is over.
dom() {
  local profile
  profile=$(mktemp -d -p "$work")
  timeout 120 "$browser" "${flags[@]}" --user-data-dir="$profile" --virtual-time-budget=60000 \
    --dump-dom "http://127.0.0.1:$port/index.html?$1" 2> "$work/browser.log"
}

# The text of the element with the given id in a DOM, or status 1 when there is none.
element() {
  python3 - "$1" "$2" <<'PYTHON'
import html.parser, sys
class Page(html.parser.HTMLParser):
    def __init__(self, wanted):
        super().__init__(convert_charrefs=True)
        self.wanted, self.depth, self.text = wanted, 0, None
    def handle_starttag(self, tag, attrs):
        if self.depth:
            self.depth += 1
        elif dict(attrs).get("id") == self.wanted:
            self.depth, self.text = 1, ""
    def handle_endtag(self, tag):
        if self.depth:
            self.depth -= 1
    def handle_data(self, data):
        if self.depth:
            self.text += data
page = Page(sys.argv[2])
page.feed(open(sys.argv[1], encoding="utf-8").read())
if page.text is None:
    sys.exit(1)
sys.stdout.write(page.text)
PYTHON
}

encode() {
  python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(open(sys.argv[1], "rb").read(), safe=""))' "$1"
}

mkdir -p "$work/scripts"
cp "$top"/tests/data/*.keys "$top"/examples/*.keys "$work/scripts/"
"$scripted" "$work/scripts" 1 2 3 4 5 6 7 > /dev/null
# Seed 7 is a stalemate, played here to a cycle limit of 40 (its first 2,000 keys are more than
# those 40 cycles take; the whole script would not fit in an address the server takes).
head -c 2000 "$work/scripts/seed-7.keys" > "$work/scripts/seed-7-cycle-limit.keys"
rm "$work/scripts/seed-7.keys"
head -c 200 "$work/scripts/seed-3.keys" > "$work/scripts/seed-3-prefix.keys"
printf '0\nF 30,4\n' > "$work/scripts/enter-only.keys"

failures=0
count=0
for script in "$work"/scripts/*.keys; do
  name=$(basename "$script" .keys)
  query="run=headless&keys=$(encode "$script")"
  # The cycle limit written with leading zeros, which both take by one rule.
  if [ "$name" = seed-7-cycle-limit ]; then
    query="$query&max-cycles=000000000000000000000000000040"
    cycles=(--max-cycles 000000000000000000000000000040)
  else
    cycles=()
  fi
  "$native" --headless --keys "$script" "${cycles[@]}" --dump "$work/native.json" \
    --transcript "$work/native.transcript"
  dom "$query" > "$work/page.html"
  if ! element "$work/page.html" conquest-dump > "$work/page.json" ||
    ! element "$work/page.html" conquest-transcript > "$work/page.transcript"; then
    echo "$name: the page wrote no dump or no transcript" >&2
    failures=$((failures + 1))
  else
    cmp -s "$work/native.json" "$work/page.json" || { echo "$name: dumps differ" >&2; failures=$((failures + 1)); }
    cmp -s "$work/native.transcript" "$work/page.transcript" ||
      { echo "$name: transcripts differ" >&2; failures=$((failures + 1)); }
  fi
  count=$((count + 1))
done

# A malformed script: the native program's message (its file name aside), and no game.
printf '0\nF {nope}' > "$work/bad.keys"
native_message=$("$native" --headless --keys "$work/bad.keys" 2>&1 || true)
dom "run=headless&keys=$(encode "$work/bad.keys")" > "$work/page.html"
page_message=$(element "$work/page.html" conquest-message || true)
if [ "${native_message#*"$work/bad.keys', "}" != "${page_message#*"'keys=', "}" ] ||
  element "$work/page.html" conquest-dump > /dev/null; then
  echo "malformed script: native '$native_message', page '$page_message'" >&2
  failures=$((failures + 1))
fi
count=$((count + 1))

# A cycle limit past the largest: the native program's message, and no game.
native_message=$("$native" --headless --keys "$top/examples/first_turn.keys" --max-cycles 2147483648 2>&1 || true)
dom "run=headless&max-cycles=2147483648&keys=$(encode "$top/examples/first_turn.keys")" > "$work/page.html"
page_message=$(element "$work/page.html" conquest-message || true)
if [ "$native_message" != "$page_message" ] || element "$work/page.html" conquest-dump > /dev/null; then
  echo "max-cycles past the largest: native '$native_message', page '$page_message'" >&2
  failures=$((failures + 1))
fi
count=$((count + 1))

# The page in normal mode, after the first turn's keys: the board, the panel beside it.
if [ -n "$screenshot" ]; then
  profile=$(mktemp -d -p "$work")
  timeout 120 "$browser" "${flags[@]}" --user-data-dir="$profile" --virtual-time-budget=20000 \
    --window-size=1280,720 --screenshot="$screenshot" \
    "http://127.0.0.1:$port/index.html?keys=$(encode "$top/examples/first_turn.keys")" 2> "$work/browser.log"
  size=$(stat -c %s "$screenshot" 2> /dev/null || echo 0)
  if [ "$size" -lt 10000 ]; then
    echo "screenshot: $screenshot is missing or blank ($size bytes)" >&2
    failures=$((failures + 1))
  fi
fi

# Played as a player plays it: keys, a click on a country, the stored game and its resumption.
if ! timeout 120 python3 "$top/tests/web/page_play.py" "http://127.0.0.1:$port/index.html"; then
  failures=$((failures + 1))
fi

# The regions a screen reader plays by, read through the accessibility tree (page_reader.py).
if ! timeout 300 python3 "$top/tests/web/page_reader.py" "http://127.0.0.1:$port/index.html" "$native_build"; then
  failures=$((failures + 1))
fi

# Typing mode, the keypad, a long game resumed, New game, the phone (page_checks.py).
if ! timeout 300 python3 "$top/tests/web/page_checks.py" "http://127.0.0.1:$port/index.html" "$native_build"; then
  failures=$((failures + 1))
fi
# The tints over the picture and the offers at the end of a won game (page_additions.py).
if ! timeout 120 python3 "$top/tests/web/page_additions.py" "http://127.0.0.1:$port/index.html" \
  "$top/tests/data/seed0_market_wins.keys"; then
  failures=$((failures + 1))
fi

# The odds, the hints and the clicks on countries, against the native program (page_decisions.py).
if ! timeout 180 python3 "$top/tests/web/page_decisions.py" "http://127.0.0.1:$port/index.html" "$native_build"; then
  failures=$((failures + 1))
fi

# The replay viewer: its pictures against native screenshots, its keys, continuing from a point.
if ! timeout 300 python3 "$top/tests/web/page_viewer.py" "http://127.0.0.1:$port/index.html" "$native_build"; then
  failures=$((failures + 1))
fi

# Two tabs of one browser on the stored game: one writer, nothing mixed or lost (page_tabs.py).
if ! timeout 300 python3 "$top/tests/web/page_tabs.py" "http://127.0.0.1:$port/index.html"; then
  failures=$((failures + 1))
fi

# Every game kept in the browser's storage, and its statistics against the native program's.
if ! timeout 180 python3 "$top/tests/web/page_history.py" "http://127.0.0.1:$port/index.html" "$native_build"; then
  failures=$((failures + 1))
fi

# The advisor and the seeds' difficulty, worked in the page's worker (page_advice.py).
if ! timeout 300 python3 "$top/tests/web/page_advice.py" "http://127.0.0.1:$port/index.html" "$native_build"; then
  failures=$((failures + 1))
fi

echo "page: $count runs in Chromium compared with the native program, $failures differences"
[ "$failures" -eq 0 ]
