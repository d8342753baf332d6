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
# emscripten keeps its libraries in a cache, which Debian ships built but not writable by a user:
# a user's build gets a cache of its own, made of links to Debian's.
debian_cache=/usr/share/emscripten/cache
if [ -z "${EM_CACHE:-}" ] && [ -d "$debian_cache" ] && [ ! -w "$debian_cache" ]; then
  export EM_CACHE=$build/emscripten-cache
  if [ ! -d "$EM_CACHE" ]; then
    mkdir -p "$build"
    cp -rs "$debian_cache" "$EM_CACHE.part" && rm -f "$EM_CACHE.part/cache.lock" &&
      mv "$EM_CACHE.part" "$EM_CACHE"
  fi
fi

mkdir -p "$build"
emcmake cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release > "$build/build.log" 2>&1 ||
  { cat "$build/build.log" >&2; exit 1; }
cmake --build "$build" -j"${CONQUEST_WEB_JOBS:-4}" >> "$build/build.log" 2>&1 ||
  { tail -40 "$build/build.log" >&2; exit 1; }

mkdir -p "$out"
cp "$build/conquest-cli.js" "$build/conquest.js" "$build/conquest.wasm" "$build/conquest-advice.js" \
  "$build/conquest-advice.wasm" "$out/"
cp "$top"/src/web/page/* "$out/"
echo "build-web.sh: the site is in $out (serve it, e.g. python3 -m http.server -d $out)"
