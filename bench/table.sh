#!/usr/bin/env bash
# Runs every benchmark program with repetitions and writes the medians and
# ratios into bench/README.md, below its marker line (the text above it is
# kept as it stands). Called by ./dev.sh bench --table after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
readme=bench/README.md
marker='<!-- Everything below is written by ./dev.sh bench --table. -->'
args=(--table --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
      --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true)

cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1)
tables=$(mktemp)
trap 'rm -f "$tables"' EXIT
{
  echo "$marker"
  echo
  echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores, $(uname -sr), $(g++ -dumpfullversion 2>/dev/null | sed 's/^/g++ /'),"
  echo "load average $(cut -d' ' -f1-3 /proc/loadavg) when the run began; $(date -u +%Y-%m-%d)."
  echo
  echo "Command: \`./dev.sh bench --table\` (Release; each program run with \`${args[*]:1}\`);"
  echo "times are the medians of the repetitions, ratios are of those medians, from one run."
  echo
  for b in build-release/bench/kvbench_*; do
    [[ -x "$b" ]] || continue
    echo "### $(basename "$b")"
    echo
    "$b" "${args[@]}"
  done
  echo "### The real program (bench/real_program.sh)"
  echo
  echo "Release, under an Xvfb of its own at each size, the window filling the"
  echo "screen, 10 s in the corridor; processor time per frame from /proc, the"
  echo "memset's too."
  echo
  bench/real_program.sh --table
  if [[ -f build-web/site/index.html && -d tests/web/e2e/node_modules/puppeteer-core ]]; then
    echo
    echo "### The page (bench/page_fps.js)"
    echo
    echo "The page as ./dev.sh web-test built it, in headless Chromium at each"
    echo "viewport, 10 s in the corridor; main-thread work per frame from DevTools."
    echo
    node bench/page_fps.js build-web/site --table
  fi
} >"$tables"
if [[ -f "$readme" ]] && grep -qF "$marker" "$readme"; then
  sed -n "1,/^$(printf '%s' "$marker" | sed 's/[][\/.*^$]/\\&/g')\$/p" "$readme" | sed '$d' >"$readme.new"
else
  : >"$readme.new"
fi
cat "$tables" >>"$readme.new"
mv "$readme.new" "$readme"
echo "Wrote $readme"
