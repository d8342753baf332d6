#!/usr/bin/env bash
# Builds the Debian package with CPack in a build folder, checks it with lintian (no errors), sees
# that its dependencies come from the libraries the program links, unpacks it into a scratch
# folder and plays the README's headless example with the unpacked program, which must give the
# dump the built program gives. Needs dpkg-dev and lintian; .ci/run calls it.
# Usage: deb_package.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"

rm -f "$build"/conquest_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/conquest_*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: cpack made no single conquest_*.deb" >&2
  exit 1
fi
deb="${debs[0]}"
echo "package: $deb"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# Lintian's errors fail the check; its warnings and notes are shown.
lintian --fail-on error "$deb" || fail "lintian reports errors"

depends="$(dpkg-deb --field "$deb" Depends)"
echo "Depends: $depends"
for library in libc6 libstdc++6 libpng16-16; do
  [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library"
done
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "the section is not games"

dpkg-deb -x "$deb" "$scratch/root"
program="$scratch/root/usr/games/conquest"
[ -x "$program" ] || fail "the package holds no /usr/games/conquest"
[ -f "$scratch/root/usr/share/man/man6/conquest.6.gz" ] || fail "the package holds no manual page"
[ -f "$scratch/root/usr/share/doc/conquest/changelog.Debian.gz" ] || fail "the package holds no changelog"
[ -f "$scratch/root/usr/share/doc/conquest/copyright" ] || fail "the package holds no copyright"

"$program" --version
(cd "$scratch" && "$program" --headless --keys "$scratch/root/usr/share/doc/conquest/examples/first_turn.keys" \
  --screenshot conquest-first-turn.png --dump unpacked.json) || fail "the unpacked program did not play the example"
"$build/conquest" --headless --keys "$source/examples/first_turn.keys" --dump "$scratch/built.json"
cmp -s "$scratch/unpacked.json" "$scratch/built.json" || fail "the unpacked program's dump differs from the built one's"
cmp -s "$scratch/conquest-first-turn.png" "$source/packaging/screenshot.png" ||
  fail "the unpacked program's picture differs from packaging/screenshot.png"
if [ -d "$build/python/conquest" ]; then
  [[ "$depends" == *"python3 ("* ]] || fail "Depends lacks python3"
  "$source/tests/packaging/python_module.sh" "$scratch/root/usr" "$source" "$scratch/built.json" ||
    fail "the unpacked Python package"
fi
exit "$status"
