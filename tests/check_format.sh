#!/usr/bin/env bash
# Fails when a C++ file of ours differs from what clang-format makes of it,
# naming each such file: the repository's .clang-format is the house style.
set -u
cd "$1" || exit 2
format=$(command -v clang-format || command -v clang-format-14 || true)
if [[ -z "$format" ]]; then echo "clang-format is not installed"; exit 1; fi
bad=()
while IFS= read -r -d '' f; do
  if ! "$format" --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done < <(git ls-files -z -- '*.cpp' '*.h')
if [[ ${#bad[@]} -gt 0 ]]; then
  echo "Not in the house style (run clang-format -i on them):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "Every C++ file is in the house style"
