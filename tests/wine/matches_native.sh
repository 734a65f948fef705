#!/usr/bin/env bash
# matches_native.sh SOURCE NATIVE_BUILD WINDOWS_BUILD EMULATOR
# The Windows tools under Wine must give the native build's results to the
# byte: every replay's states and sound, and the synthesizer's samples for
# every trigger. Only the line ends of text differ.
set -uo pipefail
src=$1 native=$2 win=$3 emulator=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

for script in "$src"/tests/replays/*.kvr; do
  name=$(basename "$script" .kvr)
  "$native/tools/kvreplay/kvreplay" --sound "$work/$name.native.raw" "$script" \
    >"$work/$name.native.json" || { echo "$name: native kvreplay failed"; fail=1; continue; }
  "$emulator" "$win/tools/kvreplay/kvreplay.exe" --sound "$work/$name.win.raw" "$script" \
    | tr -d '\r' >"$work/$name.win.json" || { echo "$name: kvreplay.exe failed"; fail=1; continue; }
  if ! cmp -s "$work/$name.native.json" "$work/$name.win.json"; then
    echo "$name: states differ"; diff "$work/$name.native.json" "$work/$name.win.json" | head -4
    fail=1
  fi
  cmp "$work/$name.native.raw" "$work/$name.win.raw" || { echo "$name: sound differs"; fail=1; }
  if [[ $(head -c 10 "$script") == "recording " ]]; then
    "$emulator" "$win/tools/kvreplay/kvreplay.exe" --check "$script" >/dev/null ||
      { echo "$name: kvreplay.exe --check fails"; fail=1; }
  fi
done

triggers=$src/tests/wine/every_trigger.txt
"$native/tools/kvsynth/kvsynth" <"$triggers" >"$work/synth.native.raw"
"$emulator" "$win/tools/kvsynth/kvsynth.exe" <"$triggers" >"$work/synth.win.raw"
cmp "$work/synth.native.raw" "$work/synth.win.raw" || { echo "kvsynth: samples differ"; fail=1; }

if [[ $fail -eq 0 ]]; then echo "Windows tools match the native build"; fi
exit $fail
