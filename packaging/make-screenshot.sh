#!/usr/bin/env bash
# Makes the screenshot shown in the AppStream metadata with the program's own headless mode: the
# board after the README's example (examples/first_turn.keys), as the game draws it. The PNG is
# kept in the repository; run this with the built program after the picture changed and commit
# the result. With a file as second argument the picture is written there instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:?usage: make-screenshot.sh PATH/TO/conquest [OUTPUT.png]}"
out="${2:-$here/screenshot.png}"
"$program" --headless --keys "$here/../examples/first_turn.keys" --screenshot "$out"
