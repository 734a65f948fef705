#!/usr/bin/env bash
# e2e_korvandel.sh EMULATOR EXE CHECK: plays korvandel.exe under Wine on the
# X server of the test run (tools/wine/kvwine-session), with xdotool's keys
# and xwd's screenshots, as a player would. CHECK (kvwinecheck.exe, run
# under Wine too) holds screenshots and the sound played against the game's
# own drawing and synthesis.
#
# Two runs: one with no sound device (the test run's own ALSA setting),
# where the game is silent, and one whose sound goes to a WAV file through
# an ALSA configuration of this test's own.
set -uo pipefail
emulator=$1 exe=$2 check=$3
[[ -n "${DISPLAY:-}" ]] || { echo "no DISPLAY: run under tools/wine/kvwine-session"; exit 2; }
work=$(mktemp -d)
game=
trap '[[ -n "$game" ]] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  if [[ -s "$work/game.log" ]]; then echo "--- the program said:"; tail -5 "$work/game.log"; fi
  exit 1
}

# The game polls the keys each frame: hold a key for a moment.
hold() {  # hold KEY SECONDS
  xdotool keydown --window "$main" "$1"; sleep "$2"; xdotool keyup --window "$main" "$1"
}

start() {  # start [NAME=VALUE...]: the program, until its main window is there
  env "$@" "$emulator" "$exe" >"$work/game.log" 2>&1 &
  game=$!
  main=$(timeout 30 xdotool search --sync --name '^KORVANDEL \(v0\.4\.3\)$' | head -1)
  [[ -n "$main" ]] || fail "no window named KORVANDEL (v0.4.3)"
  xdotool windowfocus --sync "$main"
}

# The first frames may not be on screen yet: a few tries, a moment apart.
see() {  # see CHECK: the window's screenshot passes kvwinecheck CHECK
  local shot=$work/$1.xwd out
  for _ in $(seq 20); do
    xwd -silent -id "$main" -out "$shot"
    out=$("$emulator" "$check" "$1" "$shot" | tr -d '\r') && { echo "$out"; return 0; }
    sleep 0.5
  done
  fail "$out"
}

end_with_escape() {
  local status=
  hold Escape 0.3
  for _ in $(seq 100); do
    if ! kill -0 "$game" 2>/dev/null; then wait "$game"; status=$?; break; fi
    sleep 0.1
  done
  game=
  [[ -n "$status" ]] || fail "still running 10 s after Escape"
  [[ "$status" -eq 0 ]] || fail "exit status $status after Escape"
  echo "Escape ended the program with status 0"
}

echo "--- no sound device"
start
echo "main window $main: $(xdotool getwindowname "$main")"
geometry=$(xdotool getwindowgeometry "$main" | sed -n 's/^ *Geometry: //p')
[[ "$geometry" == 1024x768 ]] || fail "client area $geometry, not 1024x768"
echo "client area 1024x768"
see title
end_with_escape

echo "--- sound to a file"
cat >"$work/asound.conf" <<EOF
pcm.!default { type file slave.pcm { type null } file "$work/played.wav" format "wav" }
EOF
start ALSA_CONFIG_PATH="$work/asound.conf"
see title
hold Return 0.3
# The greeting lasts 1.35 s; the file takes the sound faster than it plays.
sleep 2
end_with_escape
out=$("$emulator" "$check" speech "$work/played.wav" | tr -d '\r') || fail "$out"
echo "$out"
