#!/usr/bin/env bash
# e2e_korvandel.sh EMULATOR ZIP CHECK PICTURE [NATIVE_BUILD]: plays the korvandel.exe handed
# out in ZIP under Wine on the X server of the test run
# (tools/wine/kvwine-session), with xdotool's keys and xwd's screenshots, as
# a player would. CHECK (kvwinecheck.exe, run under Wine too) holds the
# screenshots and the sound played against the game's own drawing and
# synthesis; PICTURE is the splash picture the exe was built with.
#
# The exe runs alone in a folder of its own, from an empty working folder,
# and must leave both as they were. Three runs:
#   1. the splash screen and its keys;
#   2. a game with no sound device: the splash closing on its own, the
#      title, a start, a room, wide, tall and doubled windows, Escape;
#   3. a game whose sound goes to a WAV file through an ALSA configuration
#      of this test's own: the whole greeting of the new game in it;
#   4. a game recorded with --record into a folder of the test's, which the
#      native build's kvreplay --check passes (when NATIVE_BUILD is given),
#      and played back with --play --exit to its end, status 0.
#
# The test's X server has no window manager, and Wine is told so
# (kvwine-session): it then draws the windows' frames inside their X
# windows. Runs 2 and 3 tell Wine to frame korvandel.exe's windows as on a
# desktop instead, so that an X window is the client area; without a window
# manager, though, Wine then waits 2 s for one whenever an active window
# goes, so run 1, which times the splash's keys, leaves that setting off.
set -uo pipefail
emulator=$1 zip=$2 check=$3 picture=$4 native=${5:-}
args=()  # the program's arguments
[[ -n "${DISPLAY:-}" ]] || { echo "no DISPLAY: run under tools/wine/kvwine-session"; exit 2; }
work=$(mktemp -d)
# The screenshots stay in the build folder for a look when a run fails.
shots=$PWD/e2e-wine
rm -rf "$shots" && mkdir -p "$shots"
game=
trap '[[ -n "$game" ]] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  if [[ -s "$work/game.log" ]]; then echo "--- the program said:"; tail -5 "$work/game.log"; fi
  exit 1
}

mkdir -p "$work/app" "$work/run"
unzip -q "$zip" -d "$work/app" || fail "cannot unpack $zip"
[[ "$(ls "$work/app" | tr '\n' ' ')" == "README.txt korvandel.exe " ]] ||
  fail "the zip holds other than korvandel.exe and README.txt: $(ls "$work/app")"
# The README for a player on Windows: its line ends Windows', the controls in it.
grep -q $'Escape.*\r$' "$work/app/README.txt" || fail "README.txt without the controls or CRLF"
exe=$work/app/korvandel.exe
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

managed() {  # managed Y|N: korvandel.exe's windows framed by Wine as on a desktop, or not
  "$emulator" reg add 'HKCU\Software\Wine\AppDefaults\korvandel.exe\X11 Driver' \
    /v Managed /d "$1" /f </dev/null >/dev/null 2>&1
}

now() { date +%s%N; }
ms_since() { echo $((($(now) - $1) / 1000000)); }

# The game polls the keys each frame: hold a key for a moment. The key is
# let go in the X server too: a window that closed on the key cannot take
# its release, and the key would stay down for the next run.
hold() {  # hold WINDOW KEY SECONDS
  xdotool keydown --window "$1" "$2"; sleep "$3"
  xdotool keyup --window "$1" "$2" 2>/dev/null
  xdotool keyup "$2"
}

geometry() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }
position() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9,-]*\).*/\1/p'; }
main_window() { xdotool search --name '^KORVANDEL \(v0\.4\.3\)$' 2>/dev/null | head -1; }
splash_visible() { xdotool search --onlyvisible --classname '^korvandel\.exe$' 2>/dev/null | grep -qx "$splash"; }

start() {  # start [NAME=VALUE...]: the program, until its splash screen is up
  (cd "$work/run" && exec env "$@" "$emulator" "$exe" "${args[@]}") >"$work/game.log" 2>&1 &
  game=$!
  splash=$(timeout 30 xdotool search --sync --onlyvisible --classname '^korvandel\.exe$' | head -1)
  seen=$(now)
  [[ -n "$splash" ]] || fail "no splash window"
}

wait_main() {  # wait_main SECONDS: the game window, once there
  main=$(timeout "$1" xdotool search --sync --name '^KORVANDEL \(v0\.4\.3\)$' | head -1)
  [[ -n "$main" ]] || fail "no window named KORVANDEL (v0.4.3) after $1 s"
}

shot() {  # shot WINDOW NAME
  xwd -silent -id "$1" -out "$shots/$2.xwd" || fail "no screenshot of $2"
}

verify() {  # verify CHECK ARGS...: kvwinecheck says it holds
  local out
  out=$("$emulator" "$check" "$@" | tr -d '\r') || fail "$out"
  echo "$out"
}

see_title() {  # the first frames may not be on screen yet: a few tries
  local out
  for _ in $(seq 20); do
    shot "$main" title
    out=$("$emulator" "$check" title "$shots/title.xwd" | tr -d '\r') && { echo "$out"; return 0; }
    sleep 0.5
  done
  fail "$out"
}

end_with_escape() {
  local status=
  xdotool windowfocus --sync "$main"
  hold "$main" Escape 0.3
  for _ in $(seq 100); do
    if ! kill -0 "$game" 2>/dev/null; then wait "$game"; status=$?; break; fi
    sleep 0.1
  done
  game=
  [[ -n "$status" ]] || fail "still running 10 s after Escape"
  [[ "$status" -eq 0 ]] || fail "exit status $status after Escape"
  echo "Escape ended the program with status 0"
  # Nothing written anywhere: not beside the exe, not where it ran.
  [[ "$(ls -A "$work/app" | tr '\n' ' ')" == "README.txt korvandel.exe " && -z "$(ls -A "$work/run")" ]] ||
    fail "files left behind: $(ls -A "$work/app" "$work/run" | tr '\n' ' ')"
  # Nothing said but ALSA's own complaint that there is no sound device.
  local said
  said=$(grep -v '^ALSA lib ' "$work/game.log" | tr -d '\r')
  [[ -z "$said" ]] || fail "the program said: $said"
}

echo "--- 1. the splash screen"
managed N
start
[[ "$(geometry "$splash")" == 960x540 ]] || fail "splash of $(geometry "$splash"), not 960x540"
[[ "$(position "$splash")" == "$(((screen_w - 960) / 2)),$(((screen_h - 540) / 2))" ]] ||
  fail "splash at $(position "$splash"), not centred on ${screen_w}x$screen_h"
[[ -z "$(xdotool getwindowname "$splash")" ]] || fail "the splash has a caption"
[[ -z "$(main_window)" ]] || fail "the game window is there with the splash"
echo "splash 960x540, centred, borderless, first"
sleep 0.4
# Looked at once the keys are tried: they must come before its 3 s are up.
shot "$splash" splash
xdotool windowfocus --sync "$splash"
for key in a Tab Left x; do hold "$splash" "$key" 0.1; done
sleep 0.3
(($(ms_since "$seen") < 2500)) || fail "too slow to try the keys before the splash's 3 s were up"
[[ -z "$(main_window)" ]] && splash_visible || fail "a key other than Enter, Escape or Space closed it"
echo "other keys leave it"
pressed=$(now)
hold "$splash" space 0.1
# Well before its timer would have closed it.
wait_main 1.2
(($(ms_since "$pressed") < 1200 && $(ms_since "$seen") < 2800)) ||
  fail "Space did not close it at once"
! splash_visible || fail "the splash stayed after Space"
echo "Space closed it at once"
verify splash "$shots/splash.xwd" "$picture"
end_with_escape

echo "--- 2. a game, with no sound device"
managed Y
start
wait_main 15
waited=$(ms_since "$seen")
((waited >= 2500)) || fail "the splash closed on its own after $waited ms, before its 3 s"
! splash_visible || fail "the splash stayed"
echo "the splash closed on its own"
[[ "$(geometry "$main")" == 1024x768 ]] || fail "client area $(geometry "$main"), not 1024x768"
IFS=, read -r x y <<<"$(position "$main")"
# The window is centred frame and all: the client area lies centred
# across, and below the middle by half the caption's height.
((x == (screen_w - 1024) / 2 && y >= (screen_h - 768) / 2 && y <= (screen_h - 768) / 2 + 30)) ||
  fail "client area at $x,$y, not centred on ${screen_w}x$screen_h"
echo "client area 1024x768 at $x,$y"
icon=$(xprop -len 8 -id "$main" _NET_WM_ICON)
[[ "$icon" == *"Icon (256 x 256)"* ]] || fail "no program icon on the window: $icon"
echo "the program icon on the window"
xdotool windowfocus --sync "$main"
see_title
hold "$main" Return 0.3
sleep 0.7
shot "$main" corridor
verify differ "$shots/title.xwd" "$shots/corridor.xwd"
hold "$main" Left 1.8  # out of the lift car and through the left door
sleep 0.3
shot "$main" room
verify differ "$shots/corridor.xwd" "$shots/room.xwd"
xdotool windowmove --sync "$main" 0 40
for shape in "wide 2048 768 512 0 1536 768" "tall 1024 1536 0 384 1024 1152" \
  "double 2048 1536 0 0 2048 1536"; do
  read -r name w h l t r b <<<"$shape"
  xdotool windowsize --sync "$main" "$w" "$h"
  sleep 0.5
  [[ "$(geometry "$main")" == "${w}x$h" ]] || fail "$name: client area $(geometry "$main")"
  shot "$main" "$name"
  verify bars "$shots/$name.xwd" "$l" "$t" "$r" "$b"
done
verify double "$shots/double.xwd"
end_with_escape

echo "--- 3. a game, its sound to a file"
cat >"$work/asound.conf" <<EOF
pcm.!default { type file slave.pcm { type null } file "$work/played.wav" format "wav" }
EOF
start ALSA_CONFIG_PATH="$work/asound.conf"
xdotool windowfocus --sync "$splash"
hold "$splash" space 0.1
wait_main 15
xdotool windowfocus --sync "$main"
see_title
hold "$main" Return 0.3
# The greeting lasts 1.35 s; the file takes the sound faster than it plays.
sleep 2
end_with_escape
verify speech "$work/played.wav"

echo "--- 4. a game recorded, checked and played back"
mkdir -p "$work/recorded"
recording=$work/recorded/game.kvr
args=(--record "Z:$recording")
start
xdotool windowfocus --sync "$splash"
hold "$splash" space 0.1
wait_main 15
xdotool windowfocus --sync "$main"
sleep 0.3
# A start, into the control center to its desk, a search, and on to a robot.
hold "$main" Return 0.2
hold "$main" Left 2
hold "$main" Up 2.1
hold "$main" Left 2
sleep 1
end_with_escape
[[ "$(head -1 "$recording")" == "recording 1" && "$(tail -1 "$recording")" == "end "* ]] ||
  fail "no whole recording: $(head -c 200 "$recording")"
echo "recorded: $(wc -l <"$recording") lines, $(wc -c <"$recording") bytes"
if [[ -n "$native" ]]; then
  "$native/tools/kvreplay/kvreplay" --check "$recording" || fail "the native kvreplay --check fails it"
else
  echo "no native build given: the recording is not checked"
fi
args=(--play "Z:$recording" --exit)
start
xdotool windowfocus --sync "$splash"
hold "$splash" space 0.1
wait_main 15
status=
for _ in $(seq 300); do
  if ! kill -0 "$game" 2>/dev/null; then wait "$game"; status=$?; break; fi
  sleep 0.1
done
game=
[[ "$status" == 0 ]] || fail "--play --exit ended with status '$status', or not within 30 s"
! grep -q "plays differently" "$work/game.log" || fail "$(tr -d '\r' <"$work/game.log")"
echo "played back to its end, status 0"
args=()
managed N
