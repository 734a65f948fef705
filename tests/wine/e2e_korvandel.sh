#!/usr/bin/env bash
# e2e_korvandel.sh EMULATOR EXE: plays korvandel.exe under Wine on the X
# server of the test run (tools/wine/kvwine-session), with xdotool's keys
# and xwd's screenshots, as a player would.
set -uo pipefail
emulator=$1 exe=$2
[[ -n "${DISPLAY:-}" ]] || { echo "no DISPLAY: run under tools/wine/kvwine-session"; exit 2; }
work=$(mktemp -d)
game=
trap '[[ -n "$game" ]] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# The game polls the keys each frame: hold a key for a moment.
hold() {  # hold WINDOW KEY SECONDS
  xdotool keydown --window "$1" "$2"; sleep "$3"; xdotool keyup --window "$1" "$2"
}

"$emulator" "$exe" >"$work/game.log" 2>&1 &
game=$!

main=$(timeout 30 xdotool search --sync --name '^KORVANDEL \(v0\.4\.3\)$' | head -1)
[[ -n "$main" ]] || fail "no window named KORVANDEL (v0.4.3)"
echo "main window $main: $(xdotool getwindowname "$main")"
geometry=$(xdotool getwindowgeometry "$main" | sed -n 's/^ *Geometry: //p')
[[ "$geometry" == 1024x768 ]] || fail "client area $geometry, not 1024x768"
echo "client area 1024x768"

xdotool windowfocus --sync "$main"
hold "$main" Escape 0.3
status=
for _ in $(seq 100); do
  if ! kill -0 "$game" 2>/dev/null; then wait "$game"; status=$?; break; fi
  sleep 0.1
done
game=
[[ -n "$status" ]] || fail "still running 10 s after Escape"
[[ "$status" -eq 0 ]] || fail "exit status $status after Escape"
echo "Escape ended the program with status 0"
