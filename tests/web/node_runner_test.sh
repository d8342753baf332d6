#!/usr/bin/env bash
# The node runner against the native program: the same dump (and transcript, where the native
# program writes one), byte for byte, the same exit status and the same messages, for every key
# script in tests/data and examples, the scripted human's games for seeds 0..GAMES-1, two prefixes
# of each of those, random key scripts, and a table of command lines.
#
#   tests/web/node_runner_test.sh NATIVE_BUILD SITE [GAMES]
#
# NATIVE_BUILD is a native build folder (with conquest and bench/scripted_keys), SITE the folder
# tools/build-web.sh wrote. Prints one line per difference; exit status 0 when there is none.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: tests/web/node_runner_test.sh NATIVE_BUILD SITE [GAMES]" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)/conquest
scripted=$(cd "$1" && pwd)/bench/scripted_keys
cli=$(cd "$2" && pwd)/conquest-cli.js
games=${3:-300}
jobs=${CONQUEST_TEST_JOBS:-8}
for file in "$native" "$scripted" "$cli"; do
  [ -e "$file" ] || { echo "node_runner_test.sh: $file is missing" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/out"

# The scripts: the repository's, the scripted human's games and their prefixes, random keys.
cp "$top"/tests/data/*.keys "$top"/examples/*.keys "$work/scripts/"
"$scripted" "$work/scripts" $(seq 0 $((games - 1))) > /dev/null
for script in "$work"/scripts/seed-*.keys; do
  size=$(stat -c %s "$script")
  head -c $((size / 3)) "$script" > "${script%.keys}-third.keys"
  head -c $((size * 2 / 3)) "$script" > "${script%.keys}-two-thirds.keys"
done
python3 - "$work/scripts" <<'PYTHON'
import random, sys
keys = list("0123456789,.-FAPMRYN ") + ["\n"] * 6 + ["\b", "\x1b", "{up}", "{f1}", "a", "x"]
rng = random.Random(15)
for n in range(100):
    # Each starts with a seed and the fast game, so that most reach the board.
    text = f"{rng.randrange(0, 1000)}\nF " + "".join(rng.choice(keys) for _ in range(rng.randrange(0, 400)))
    open(f"{sys.argv[1]}/random-{n}.keys", "w").write(text)
PYTHON

transcript=no
if "$native" --help | grep -q -- '--transcript'; then transcript=yes; fi

# One script: both programs, then the dumps, transcripts, statuses and messages compared.
compare() {
  local script=$1 name
  name=$(basename "$script" .keys)
  local n="$work/out/$name.native" w="$work/out/$name.web"
  local extra_n=() extra_w=()
  if [ "$transcript" = yes ]; then
    extra_n=(--transcript "$n.transcript")
    extra_w=(--transcript "$w.transcript")
  fi
  local sn=0 sw=0
  "$native" --headless --keys "$script" --dump "$n.json" "${extra_n[@]}" 2> "$n.err" || sn=$?
  node "$cli" --headless --keys "$script" --dump "$w.json" "${extra_w[@]}" 2> "$w.err" || sw=$?
  [ "$sn" = "$sw" ] || echo "$name: exit status $sn native, $sw node"
  cmp -s "$n.err" "$w.err" || echo "$name: messages differ"
  cmp -s "$n.json" "$w.json" || echo "$name: dumps differ"
  if [ "$transcript" = yes ]; then
    cmp -s "$n.transcript" "$w.transcript" || echo "$name: transcripts differ"
  fi
  rm -f "$n".* "$w".*
}
export -f compare
export native cli work transcript

# Each difference is shown on standard error as it is counted; tee appends, so a log file that
# standard error goes to is never truncated.
failures=$(find "$work/scripts" -name '*.keys' -print0 |
  xargs -0 -n 1 -P "$jobs" bash -c 'compare "$0"' | tee -a /dev/stderr | wc -l)
count=$(find "$work/scripts" -name '*.keys' | wc -l)

# Command lines: the same status, standard output and standard error for each.
script=$top/examples/first_turn.keys
printf '0\nF {nope}' > "$work/bad.keys"
mkdir -p "$work/folder"
cases=(
  "--help"
  "--version"
  "--bogus"
  "--headless --max-cycles 0 --keys $script"
  "--headless --max-cycles 1x --keys $script"
  "--headless --max-cycles 3 --keys $script --dump -"
  "--headless --keys $work/missing.keys"
  "--headless --keys $work/bad.keys --dump -"
  "--headless --keys $script --dump $work/folder"
  "--headless --keys $script --dump $work/nofolder/x.json"
  "--headless --keys $script --dump"
  "--headless --keys $script --dump - --scale 2"
  "--headless --keys $script --dump -"
  "--dump - --keys $script"
)
lines=0
for args in "${cases[@]}"; do
  sn=0 sw=0
  # shellcheck disable=SC2086
  "$native" $args > "$work/n.out" 2> "$work/n.err" < /dev/null || sn=$?
  # shellcheck disable=SC2086
  node "$cli" $args > "$work/w.out" 2> "$work/w.err" < /dev/null || sw=$?
  if [ "$sn" != "$sw" ] || ! cmp -s "$work/n.out" "$work/w.out" || ! cmp -s "$work/n.err" "$work/w.err"; then
    echo "conquest $args: native status $sn, node $sw; outputs differ:" >&2
    diff "$work/n.out" "$work/w.out" >&2 || true
    diff "$work/n.err" "$work/w.err" >&2 || true
    failures=$((failures + 1))
  fi
  lines=$((lines + 1))
done

# The dump through /dev/stdout, appended to a file that already holds a line: the line stays.
for name in /dev/stdout /proc/self/fd/1; do
  echo "kept" > "$work/n.out"
  echo "kept" > "$work/w.out"
  "$native" --headless --keys "$script" --dump "$name" >> "$work/n.out"
  node "$cli" --headless --keys "$script" --dump "$name" >> "$work/w.out"
  if [ "$(head -n 1 "$work/w.out")" != kept ] || ! cmp -s "$work/n.out" "$work/w.out"; then
    echo "--dump $name appended: native and node differ" >&2
    failures=$((failures + 1))
  fi
  lines=$((lines + 1))
done

# A key script on standard input, and the dump on standard output.
sn=0 sw=0
"$native" --headless --dump - < "$script" > "$work/n.out" || sn=$?
node "$cli" --headless --dump - < "$script" > "$work/w.out" || sw=$?
if [ "$sn" != "$sw" ] || ! cmp -s "$work/n.out" "$work/w.out"; then
  echo "standard input: native status $sn, node $sw, or dumps differ" >&2
  failures=$((failures + 1))
fi

# The hostile cases of tests/data/hostile_files.cases, each in a fresh folder once with the native
# program and once with the node runner: the same exit status, the same message and the same
# files (their names, kinds, modes and contents) afterwards. Cases that need what the node runner
# cannot do (png) or cannot be measured under node (native) are left out, and those that need
# root when not run as root.
hostile_run() {  # FOLDER PROGRAM SETUP COMMAND: prints the status; messages in FOLDER.err
  rm -rf "$1" && mkdir -p "$1" && printf '0\nF' > "$1/good.keys"
  local status=0
  (
    cd "$1" || exit 99
    export C="$2" RUN="$2 --headless --keys good.keys"
    dumped() { grep -q '"ended": "keysExhausted"' "$1"; }
    eval "$3" > /dev/null 2>&1 || exit 98
    eval "$4"
  ) 2> "$1.err" || status=$?
  echo "$status"
}
hostile_files() {  # FOLDER: what the run left there
  (cd "$1" && find . -mindepth 1 -printf '%y %m %p\n' | sort && find . -type f -exec md5sum {} + | sort)
}
hostile_compare() {
  [ -n "$name" ] || return 0
  lines=$((lines + 1))
  case " $needs " in *" png "* | *" native "* | *" window "*) return 0 ;; esac
  case " $needs " in *" root "*) [ "$(id -u)" -eq 0 ] || return 0 ;; esac
  local sn sw
  sn=$(hostile_run "$work/hn" "$native" "$setup" "$command")
  sw=$(hostile_run "$work/hw" "node $cli" "$setup" "$command")
  if [ "$sn" != "$sw" ] || ! cmp -s "$work/hn.err" "$work/hw.err" ||
    [ "$(hostile_files "$work/hn")" != "$(hostile_files "$work/hw")" ]; then
    echo "hostile case $name: native status $sn, node $sw; messages or files differ:" >&2
    diff "$work/hn.err" "$work/hw.err" >&2 || true
    diff <(hostile_files "$work/hn") <(hostile_files "$work/hw") >&2 || true
    failures=$((failures + 1))
  fi
}
name=""
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in "" | "#"*) continue ;; esac
  key=${line%% *}
  value=${line#"$key"}
  value=${value# }
  case "$key" in
    case)
      hostile_compare
      name=$value needs="" setup="" command="" ;;
    needs) needs=$value ;;
    setup) setup=$value ;;
    command) command=$value ;;
  esac
done < "$top/tests/data/hostile_files.cases"
hostile_compare

# What the node runner cannot do, it refuses before the game starts.
status=0
node "$cli" --headless --keys "$script" --screenshot "$work/x.png" 2> "$work/w.err" || status=$?
if [ "$status" != 2 ] || [ -e "$work/x.png" ]; then
  echo "--screenshot: status $status, expected 2 and no file" >&2
  failures=$((failures + 1))
fi

echo "node runner: $count scripts and $((lines + 2)) command lines compared (transcripts: $transcript), $failures differences"
[ "$failures" -eq 0 ]
