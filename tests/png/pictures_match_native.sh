#!/usr/bin/env bash
# pictures_match_native.sh SOURCE NATIVE_BUILD CROSS_BUILD SUFFIX RUNNER...
# The pictures the tools of a Windows or browser build write (kvsheets'
# sheets, kvart's art, kvreplay's frames), read back by the native build,
# must be the native tools' pictures pixel for pixel. A cross build's tool
# is CROSS_BUILD/tools/NAME/NAME+SUFFIX, run with RUNNER (Wine, Node). The
# other way, the cross builds read the golden frames the native build wrote.
set -uo pipefail
src=$1 native=$2 cross=$3 suffix=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
same=$native/tests/kvpngsame
fail=0

# run_both NAME ARGS...: the tool of each build, its pictures into
# $work/native and $work/cross ("@" in ARGS is the folder).
run_both() {
  local name=$1 side args
  shift
  for side in native cross; do
    rm -rf "${work:?}/$side"
    mkdir -p "$work/$side"
    args=("${@//@/$work/$side}")
    if [[ $side == native ]]; then
      "$native/tools/$name/$name" "${args[@]}" >/dev/null
    else
      "${runner[@]}" "$cross/tools/$name/$name$suffix" "${args[@]}" >/dev/null
    fi || { echo "$name ($side) failed"; fail=1; return; }
  done
  compare "$name"
}

compare() {
  local name=$1 count=0 picture
  while read -r picture; do
    count=$((count + 1))
    if [[ ! -f $work/cross/$picture ]]; then
      echo "$name: the cross build wrote no $picture"; fail=1; continue
    fi
    "$same" "$work/native/$picture" "$work/cross/$picture" || fail=1
  done < <(cd "$work/native" && find . -name '*.png' | sort)
  if [[ $count -eq 0 ]]; then echo "$name: the native build wrote no picture"; fail=1; fi
  if [[ $(cd "$work/cross" && find . -type f | wc -l) -ne $count ]]; then
    echo "$name: the cross build wrote other files too"; fail=1
  fi
  echo "$name: $count pictures compared"
}

runner=("$@")
run_both kvsheets @
run_both kvart @
run_both kvreplay --frames @ "$src/tests/replays/fall_to_death.kvr"

if [[ $fail -eq 0 ]]; then echo "The pictures of the cross build match the native build's"; fi
exit $fail
