#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR with the prefix /usr: every file a desktop and a
# packager expect is in its place and passes its validator, the installed program plays the
# README's example, and the committed icons and screenshot are what their scripts make.
# Usage: install_layout.sh BUILD_FOLDER SOURCE_FOLDER
# A validator that is not installed is skipped (exit 77 at the end, after every other check) unless
# CONQUEST_REQUIRE_PACKAGING_TOOLS=1, as CI sets it.
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
id=io.github.conquest_game.Conquest

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install.log"
root="$scratch/root/usr"

status=0
skipped=()
fail() {
  echo "FAIL: $*" >&2
  status=1
}
have() {
  if command -v "$1" >/dev/null; then return 0; fi
  if [ "${CONQUEST_REQUIRE_PACKAGING_TOOLS:-0}" = 1 ]; then
    fail "$1 is not installed"
  else
    skipped+=("$1")
  fi
  return 1
}
# The width and height a PNG's header gives, as "W H".
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

expected=(
  bin/conquest
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/128x128/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/man/man6/conquest.6
  share/doc/conquest/README.md
  share/doc/conquest/copyright
  share/doc/conquest/docs/headless.md
  share/doc/conquest/docs/window.md
  share/doc/conquest/docs/packaging.md
  share/doc/conquest/examples/first_turn.keys
)
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
[ -x "$root/bin/conquest" ] || fail "bin/conquest is not executable"
# Nothing lands outside the prefix.
outside="$(cd "$scratch/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)"
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

for size in 48 128 256; do
  got="$(png_size "$root/share/icons/hicolor/${size}x${size}/apps/$id.png")"
  [ "$got" = "$size $size" ] || fail "the ${size}x${size} icon is $got"
done

# The desktop entry and the metadata name each other and the icon.
grep -qx "Icon=$id" "$root/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -qx "Categories=Game;StrategyGame;" "$root/share/applications/$id.desktop" ||
  fail "the desktop entry's categories are not Game;StrategyGame;"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$root/share/metainfo/$id.metainfo.xml" || fail "the metadata launches another desktop entry"

if have desktop-file-validate; then
  desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate"
fi
if have appstreamcli; then
  appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
fi
if have man; then
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man6/conquest.6" 2>&1 >/dev/null)" ||
    fail "man could not render the manual page"
  [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
fi

# The installed program plays the README's example like the built one.
(cd "$scratch" && "$root/bin/conquest" --headless --keys "$root/share/doc/conquest/examples/first_turn.keys" \
  --dump installed.json) || fail "the installed program did not play the example"
"$build/conquest" --headless --keys "$source/examples/first_turn.keys" --dump "$scratch/built.json"
cmp -s "$scratch/installed.json" "$scratch/built.json" ||
  fail "the installed program's dump differs from the built one's"
if [ -d "$build/python/conquest" ]; then
  "$source/tests/packaging/python_module.sh" "$root" "$source" "$scratch/built.json" ||
    fail "the installed Python package"
fi

# The committed screenshot and icons are what their scripts make today.
"$source/packaging/make-screenshot.sh" "$build/conquest" "$scratch/screenshot.png"
cmp -s "$scratch/screenshot.png" "$source/packaging/screenshot.png" ||
  fail "packaging/screenshot.png is out of date: run packaging/make-screenshot.sh build/conquest"
if have rsvg-convert; then
  mkdir "$scratch/icons"
  "$source/packaging/make-icons.sh" "$scratch/icons"
  for size in 48 128 256; do
    cmp -s "$scratch/icons/${size}x${size}.png" "$source/packaging/icons/${size}x${size}.png" ||
      fail "packaging/icons/${size}x${size}.png is out of date: run packaging/make-icons.sh"
  done
fi

if [ "$status" -eq 0 ] && [ "${#skipped[@]}" -gt 0 ]; then
  echo "skipped, not installed: ${skipped[*]}"
  exit 77
fi
exit "$status"
