#!/usr/bin/env bash
# The page heard through a real screen reader: Orca reading Debian's Chromium on an X display, as
# a blind player on a Linux desktop hears it. tests/web/orca_listener.mjs plays the start-up and a
# whole turn in the page and checks what Orca spoke, from Orca's own record of every utterance
# (the "SPEECH OUTPUT" lines of its debug file).
#
#   tests/web/orca_test.sh NATIVE_BUILD SITE
#
# Everything runs in a folder of its own, as the user running the test (root in CI): Xvfb on a
# free display, a D-Bus session bus (dbus-x11's dbus-launch), the accessibility bus of
# at-spi2-core, speech-dispatcher with espeak-ng and its sound sent to libao's null driver, Orca
# with fresh settings and its debug file, and the site from 127.0.0.1. Needs xvfb, dbus-x11,
# at-spi2-core, speech-dispatcher, espeak-ng, orca, chromium, node and puppeteer-core (npm ci in
# tests/web).
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: tests/web/orca_test.sh NATIVE_BUILD SITE" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
native=$(cd "$1" && pwd)/conquest
site=$(cd "$2" && pwd)
for tool in Xvfb dbus-launch /usr/libexec/at-spi-bus-launcher speech-dispatcher orca chromium node; do
  command -v "$tool" > /dev/null || { echo "orca_test.sh: $tool is missing" >&2; exit 2; }
done
[ -d "$here/node_modules/puppeteer-core" ] ||
  { echo "orca_test.sh: puppeteer-core is missing (run npm ci in tests/web)" >&2; exit 2; }
# Orca refuses to start beside another Orca of the same user.
if pgrep -u "$(id -u)" -x orca > /dev/null; then
  echo "orca_test.sh: another Orca of this user is running" >&2
  exit 2
fi

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for ((n = ${#pids[@]} - 1; n >= 0; n--)); do kill "${pids[n]}" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  if [ -n "${DBUS_SESSION_BUS_PID:-}" ]; then kill "$DBUS_SESSION_BUS_PID" 2> /dev/null || true; fi
  if [ "${keep:-0}" = 1 ]; then echo "orca test: its files are in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# A home of its own, so no setting of the machine's user (Orca's, speech-dispatcher's, GNOME's)
# counts, and nothing is left behind.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/orca"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SESSION_MANAGER WAYLAND_DISPLAY

# The X display: the first free one from 90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done

# The session bus, and the accessibility bus beside it. The toolkits and Chromium ask the session
# bus for the accessibility bus; Orca's start turns the bus's screen reader flag on.
eval "$(dbus-launch --sh-syntax)"
/usr/libexec/at-spi-bus-launcher --launch-immediately > "$work/at-spi.log" 2>&1 &
pids+=($!)

# speech-dispatcher with espeak-ng, its sound going to libao's null driver: no sound card needed.
cat > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" << 'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogLevel 2
CONF
echo "default_driver=null" > "$HOME/.libao"
export SPEECHD_ADDRESS="unix_socket:$XDG_RUNTIME_DIR/speechd.sock"
speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
  --socket-path "$XDG_RUNTIME_DIR/speechd.sock" --config-dir "$XDG_CONFIG_HOME/speech-dispatcher" \
  --log-dir "$work" > "$work/speechd.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/speechd.sock" ] && break; sleep 0.05; done

# Orca with settings of its own (-u): speech through speech-dispatcher, nothing else asked of a
# desktop. Its debug file records each utterance as a line "SPEECH OUTPUT: '...'".
cat > "$work/orca/user-settings.conf" << 'CONF'
{
  "general": {
    "enableSpeech": true,
    "speechServerFactory": "speechdispatcherfactory",
    "enableBraille": false,
    "enableBrailleMonitor": false,
    "enableSound": false,
    "enableTutorialMessages": false,
    "enableMnemonicSpeaking": false,
    "enableEchoByCharacter": false,
    "enableKeyEcho": false,
    "enableMouseReview": false,
    "inferLiveRegions": true,
    "onlySpeakDisplayedText": false
  },
  "keybindings": {},
  "pronunciations": {},
  "profiles": {"default": {"profile": ["Default", "default"]}}
}
CONF
# Orca writes its debug file through Python's buffer, in blocks of 8 KiB, unless the file is a
# terminal: so it writes to a pseudo-terminal, line by line, and a copier puts each line into
# orca.debug as it comes.
/usr/bin/python3 - "$work/orca.debug" "$work/orca.tty" << 'COPY' &
import os, pty, sys, tty
master, slave = pty.openpty()
tty.setraw(slave)  # no translation of line ends
os.symlink(os.ttyname(slave), sys.argv[2])
with open(sys.argv[1], 'wb') as out:
    while True:
        try:
            data = os.read(master, 1 << 16)
        except OSError:
            break
        if not data:
            break
        out.write(data)
        out.flush()
COPY
pids+=($!)
for _ in $(seq 100); do [ -e "$work/orca.tty" ] && break; sleep 0.05; done
orca -u "$work/orca" --debug-file="$(readlink "$work/orca.tty")" > "$work/orca.out" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
  grep -aq "SPEECH OUTPUT: 'Screen reader on" "$work/orca.debug" 2> /dev/null && break
  sleep 0.1
done
if ! grep -aq "SPEECH OUTPUT: 'Screen reader on" "$work/orca.debug" 2> /dev/null; then
  tail -n 20 "$work/orca.out" "$work/orca.debug" >&2 2> /dev/null || true
  echo "orca test: FAIL (Orca did not start within 30 s)"
  exit 1
fi

# The site from 127.0.0.1 on a free port, for 10 minutes at most.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
timeout 600 python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" > "$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2> /dev/null; then break; fi
  sleep 0.1
done

# The keys the listener plays, and the native program's log of them: the order the computers'
# turns must be spoken in.
keys=$(printf '73\nF 40,5\nA3\n2\n1\n2\n5\nYY2\nP')
printf '%s' "$keys" > "$work/turn.keys"
"$native" --headless --keys "$work/turn.keys" --transcript "$work/turn.transcript"

if timeout --kill-after=10 300 node "$here/orca_listener.mjs" "http://127.0.0.1:$port/index.html" \
  "$work/orca.debug" "$work/turn.transcript" "$work/heard.txt"; then
  echo "orca test: pass"
else
  cp "$work/heard.txt" "${TMPDIR:-/tmp}/orca-heard.txt" 2> /dev/null || true
  echo "orca test: FAIL (what Orca spoke: ${TMPDIR:-/tmp}/orca-heard.txt)"
  exit 1
fi
