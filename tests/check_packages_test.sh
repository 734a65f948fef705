#!/usr/bin/env bash
# The program check must name what it cannot account for: a program from a
# package that no list installs, and one that no package installed at all;
# and pass a script whose programs are listed or essential.
#   check_packages_test.sh SOURCE_DIR
set -u
src=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/kvplanted"
chmod +x "$work/bin/kvplanted"
echo cmake >"$work/cmake-only.txt"
cat >"$work/planted.sh" <<'SCRIPT'
#!/usr/bin/env bash
out=$(xdotool getactivewindow 2>/dev/null) || true
if command -v kvplanted >/dev/null; then DISPLAY=:1 kvplanted --now | sort; fi
SCRIPT
cat >"$work/fine.sh" <<'SCRIPT'
#!/usr/bin/env bash
cmake --version | head -1 && ls "$(dirname "$0")"
SCRIPT

check() {  # check LISTS FILE: the check's status and output
  out=$(cd "$src" && PATH="$work/bin:$PATH" KV_PACKAGE_LISTS="$1" tests/check_packages.sh "$src" "$2" 2>&1)
  status=$?
}

# The cases: lists, script, status, what the output must name.
while IFS='|' read -r lists script want named; do
  check "$lists" "$work/$script"
  [[ $status -eq $want ]] || fail "$script with $lists: status $status, not $want: $out"
  for word in $named; do
    [[ $out == *"$word"* ]] || fail "$script with $lists does not name $word: $out"
  done
done <<CASES
$work/cmake-only.txt|planted.sh|1|xdotool kvplanted
$work/cmake-only.txt|fine.sh|0|
$src/tools/debian-packages-test.txt|planted.sh|1|kvplanted
CASES

[[ $failed -eq 0 ]] && echo "the check names each planted program"
exit $failed
