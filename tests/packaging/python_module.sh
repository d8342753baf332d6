#!/usr/bin/env bash
# The Python package as installed under ROOT (a prefix: ROOT/lib/python3/dist-packages, and
# conquest-survey in ROOT/bin, or ROOT/games as the Debian package has it): Debian's python3
# imports it from there, its game of the README's example dumps what the built program dumps
# (BUILT_DUMP), and conquest-survey runs a small survey.
# install_layout.sh and deb_package.sh call it when the build made the module.
# Usage: python_module.sh ROOT SOURCE_FOLDER BUILT_DUMP
set -euo pipefail
root="$1"
source="$2"
built="$3"
site="$root/lib/python3/dist-packages"
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
for file in conquest/__init__.py conquest/survey.py conquest/policies.py; do
  [ -f "$site/$file" ] || fail "lib/python3/dist-packages/$file is not installed"
done
compgen -G "$site/conquest/_conquest.cpython-*.so" >/dev/null ||
  fail "the native module is not installed"
survey="$root/bin/conquest-survey"
[ -x "$survey" ] || survey="$root/games/conquest-survey"
[ -x "$survey" ] || fail "conquest-survey is not installed"
manual="$root/share/man/man1/conquest-survey.1"
[ -f "$manual" ] || manual="$manual.gz"
[ -f "$manual" ] || fail "conquest-survey has no manual page"
if command -v man >/dev/null; then
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)" ||
    fail "man could not render conquest-survey's manual page"
  [ -z "$warnings" ] || fail "conquest-survey's manual page has warnings: $warnings"
fi
[ "$status" -eq 0 ] || exit 1
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
PYTHONPATH="$site" /usr/bin/python3 -c '
import sys, conquest
assert conquest.__file__.startswith(sys.argv[2]), conquest.__file__
with open(sys.argv[1]) as keys:
    sys.stdout.write(conquest.Game(keys.read()).dump())' "$source/examples/first_turn.keys" "$site" \
  >"$scratch/module.json" || fail "the installed module did not play the example"
cmp -s "$scratch/module.json" "$built" ||
  fail "the installed module's dump differs from the built program's"
PYTHONPATH="$site" "$survey" --local --quiet --seeds 0:3 --output "$scratch/survey.json" ||
  fail "the installed conquest-survey did not run"
exit "$status"
