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
done < <(if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
           git ls-files -z -- '*.cpp' '*.h'
         else  # a tree without its history: every source folder of ours
           find base world sound game raster render platform app tools tests bench \
             \( -name '*.cpp' -o -name '*.h' \) -print0
         fi)
if [[ ${#bad[@]} -gt 0 ]]; then
  echo "Not in the house style (run clang-format -i on them):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "Every C++ file is in the house style"
