#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG with rsvg-convert (Debian package librsvg2-bin).
# The PNGs are kept in the repository, so building and installing need no SVG renderer; run this
# after changing the SVG and commit the result. With a folder as argument the PNGs are written
# there instead (the packaging check uses that to see that the committed ones are up to date).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/icons}"
svg="$here/icons/io.github.conquest_game.Conquest.svg"
for size in 48 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$out/${size}x${size}.png"
done
