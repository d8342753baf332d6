#!/usr/bin/env bash
# Peak resident memory against the length of a key script, for the three uses that once grew
# without bound: a headless run with --transcript, a headless run with --dump alone, and the
# replay viewer taken to the end (build/bench/replay_memory). Two kinds of script: the opening and
# then one refused key after another ("R" at the menu: a message each), and a script of "x" alone
# (a key at the seed question each). Prints one line per use, script and size.
#
#   bench/memory_figures.sh [BUILD] [SIZES_IN_MIB...]   (default: build, 1 4 16 64)
set -euo pipefail

build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 4 16 64)
program=$build/conquest
viewer=$build/bench/replay_memory
for file in "$program" "$viewer" /usr/bin/time; do
  [ -x "$file" ] || { echo "memory_figures: $file is missing" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peak() {  # the peak resident memory of a command in MiB
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f", $1 / 1024}'
}

printf '%-28s %-9s %9s %12s\n' use script MiB 'peak MiB'
for size in "${sizes[@]}"; do
  bytes=$((size * 1048576))
  { printf '0\nF 1,4\n'; head -c $((bytes - 8)) /dev/zero | tr '\0' R; } > "$work/refused.keys"
  head -c "$bytes" /dev/zero | tr '\0' x > "$work/x.keys"
  for script in refused x; do
    keys=$work/$script.keys
    printf '%-28s %-9s %9s %12s\n' "headless --transcript" "$script" "$size" \
      "$(peak "$program" --headless --keys "$keys" --transcript /dev/null)"
    printf '%-28s %-9s %9s %12s\n' "headless --dump" "$script" "$size" \
      "$(peak "$program" --headless --keys "$keys" --dump /dev/null)"
    printf '%-28s %-9s %9s %12s\n' "viewer at the end" "$script" "$size" \
      "$(peak "$viewer" "$keys")"
  done
done
