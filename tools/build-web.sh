#!/usr/bin/env bash
# Builds the browser edition into OUTDIR: index.html and what it loads (serve OUTDIR with any
# static web server), and conquest-cli.js, the headless program for node.
#
#   tools/build-web.sh OUTDIR
#
# Needs Debian's emscripten, nodejs, cmake, nlohmann-json3-dev and libcli11-dev. The build folder
# is build-web/ at the top of the repository (CONQUEST_WEB_BUILD chooses another).
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: tools/build-web.sh OUTDIR" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
out=$1
build=${CONQUEST_WEB_BUILD:-$top/build-web}

for tool in emcmake emcc node cmake; do
  if ! command -v "$tool" > /dev/null; then
    echo "build-web.sh: $tool is missing; install Debian's emscripten, nodejs and cmake" >&2
    exit 1
  fi
done

# Debian's emscripten runs its JavaScript tools with the node modules Debian installs (acorn and
# the like), which node finds only through NODE_PATH.
if [ -z "${NODE_PATH:-}" ]; then
  for dir in /usr/share/nodejs /usr/lib/nodejs /usr/lib/node_modules; do
    if [ -d "$dir/acorn" ]; then
      export NODE_PATH=$dir
      break
    fi
  done
fi
# emscripten keeps the libraries it builds in a cache; Debian's is not writable by a user.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$build/emscripten-cache
fi

mkdir -p "$build"
emcmake cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release > "$build/build.log" 2>&1 ||
  { cat "$build/build.log" >&2; exit 1; }
cmake --build "$build" -j"${CONQUEST_WEB_JOBS:-4}" >> "$build/build.log" 2>&1 ||
  { tail -40 "$build/build.log" >&2; exit 1; }

mkdir -p "$out"
cp "$build/conquest-cli.js" "$build/conquest.js" "$build/conquest.wasm" "$out/"
cp "$top"/src/platform/web/page/* "$out/"
echo "build-web.sh: the site is in $out (serve it, e.g. python3 -m http.server -d $out)"
