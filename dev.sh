#!/usr/bin/env bash
# One entry point for setting up, building, playing and testing.
#   ./dev.sh play      install what the game needs, build the program optimised, start it
#   ./dev.sh test      install what the tests need, build everything, run the test suite
#   ./dev.sh sanitize  the test suite built with ASan and UBSan
#   ./dev.sh tsan      the sound engine's tests, its threads among them, under TSan
#   ./dev.sh bench     build and run the benchmarks (--brief: each once, briefly, from the
#                      test build; --table: with repetitions, into bench/README.md)
#   ./dev.sh package   make the Debian package in build-release and print its name
#   ./dev.sh windows   install mingw-w64, cross-build korvandel.exe and its zip
#   ./dev.sh windows-test  the Windows build of the tests, run under Wine
#   ./dev.sh web       install Emscripten, build the game for the browser into build-web/site
#   ./dev.sh web-test  the browser build of the tests, run under Node
#   ./dev.sh serve [PORT] [--host ADDRESS]  serve build-web/site and print its address (port 8000,
#                      127.0.0.1: this machine only; --host 0.0.0.0: a phone on the same network too)
#   ./dev.sh fuzz [S]  fuzz the script reader and the frame code for S seconds (60); "seeds": each seed once
#
# Each build type has a folder of its own (build, build-asan, build-tsan,
# build-release, build-win, build-web, build-fuzz), so the commands can run in
# any order without undoing each other. Each installs only the package lists
# of tools/ that it needs: the game's (debian-packages.txt) for play, the
# tests', the benchmarks', ... for the others.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 2)

install_missing() {  # install_missing [LIST...]; tools/debian-packages.txt by default
  local missing=() list provided
  # A package counts as there when an installed one provides it (a Node.js
  # of another vendor brings npm within).
  provided=" $(dpkg-query -W -f='${db:Status-Abbrev}|${Package}, ${Provides}\n' 2>/dev/null |
    sed -n 's/^ii *|//p' | sed 's/ *([^)]*)//g; s/, */ /g' | tr '\n' ' ') "
  for list in "${@:-tools/debian-packages.txt}"; do
    while read -r pkg; do
      [[ -z "$pkg" || "$pkg" == \#* ]] && continue
      [[ $provided == *" $pkg "* ]] || missing+=("$pkg")
    done < "$list"
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# The package lists of tools/ by what they serve.
game=tools/debian-packages.txt
tests=(tools/debian-packages-test.txt tools/debian-packages-package.txt)
bench=tools/debian-packages-bench.txt
windows=tools/debian-packages-windows.txt
web=tools/debian-packages-web.txt

# The program alone, optimised, without the tests and the benchmarks.
build_release() {  # build_release [cmake options...]
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF \
    "$@" >/dev/null
  cmake --build build-release -j "$jobs" --target korvandel
}

build_windows() {  # build_windows [cmake options...]
  build build-win -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" "$@"
}

# Debian's Emscripten works offline with its own read-only cache (so EM_CACHE
# stays unset) and finds its JavaScript tools through NODE_PATH. emcmake
# would run programs under node with flags node 20 refuses; ours turns off
# fetch, which node 18 and 20 both have and the wasm loader trips over.
build_web() {  # build_web [cmake options...]
  export NODE_PATH=/usr/share/nodejs
  unset EM_CACHE
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" "$@" >/dev/null
  cmake --build build-web -j "$jobs"
}

# The end-to-end test's driver, exactly as its lock file has it; again only
# when the lock file has changed since.
install_e2e() {
  local dir=tests/web/e2e
  if [[ ! -f $dir/node_modules/.package-lock.json || $dir/package-lock.json -nt $dir/node_modules/.package-lock.json ]]; then
    npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
  fi
}

case "${1:-}" in
  play)
    install_missing "$game"
    build_release
    if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
      echo "Built build-release/app/korvandel. The game needs a graphical desktop: run this from a"
      echo "terminal in an X11 or Wayland session (or try it with xvfb-run, unseen)."
      exit 1
    fi
    exec build-release/app/korvandel
    ;;
  test)
    install_missing "$game" "${tests[@]}" "$bench"
    build build
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  package)
    install_missing "$game" tools/debian-packages-package.txt
    build_release
    (cd build-release && cpack >/dev/null)
    echo "Built $(ls build-release/korvandel_*.deb); install it with: sudo apt install ./$(ls build-release/korvandel_*.deb)"
    ;;
  sanitize)
    install_missing "$game" "${tests[@]}"
    build build-asan -DKV_SANITIZE=ON -DKV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs"
    ;;
  tsan)
    install_missing "$game" "${tests[@]}"
    # Where threads meet: the sound engine's tests (the audio thread and the
    # game's), and the program on a sound server that dies or freezes (SDL's
    # audio threads and the one that opens the device). tests/tsan.supp says
    # why the reports from inside libpulse, which is not instrumented, are
    # left out.
    cmake -S . -B build-tsan -DKV_TSAN=ON -DKV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build-tsan -j "$jobs" --target kvtest_sound kvtest_e2e
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp
    build-tsan/tests/kvtest_sound
    build-tsan/tests/kvtest_e2e --gtest_filter='BadMachine.*Sound*'
    ;;
  bench)
    if [[ "${2:-}" == "--brief" ]]; then
      # Only to see that each still builds and runs: the test build's
      # benchmarks will do, optimised as they are, without a build of their own.
      install_missing "$game" "${tests[@]}" "$bench"
      build build
      for b in build/bench/kvbench_*; do
        [[ -x "$b" ]] && "$b" --benchmark_min_time=0.001
      done
      exec bench/real_program.sh --seconds 1 build
    fi
    install_missing "$game" "$bench"
    build build-release -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=ON
    if [[ "${2:-}" == "--table" ]]; then exec bench/table.sh; fi
    for b in build-release/bench/kvbench_*; do
      [[ -x "$b" ]] && "$b"
    done
    # The real program under an X server of its own.
    bench/real_program.sh
    ;;
  windows)
    install_missing "$windows"
    cmake -S . -B build-win -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_BUILD_TESTS=OFF \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" >/dev/null
    cmake --build build-win -j "$jobs" --target korvandel_zip
    echo "Built $(ls build-win/korvandel-*-win64.zip) (the exe to hand out) and build-win/app/korvandel.exe"
    ;;
  windows-test)
    # The Windows tools are checked against a native build of the same tree.
    install_missing "$game" "${tests[@]}" "$bench" "$windows" tools/debian-packages-windows-test.txt
    build build
    build_windows -DKV_BUILD_TESTS=ON -DKV_NATIVE_BUILD_DIR="$PWD/build"
    tools/wine/kvwine-session ctest --test-dir build-win --output-on-failure -j "$jobs"
    ;;
  web)
    install_missing "$web"
    build_web -DKV_BUILD_TESTS=OFF
    echo "Built the page into build-web/site; ./dev.sh serve serves it."
    ;;
  web-test)
    # The browser build's tools are checked against a native build of the same tree.
    install_missing "$game" "${tests[@]}" "$bench" "$web" tools/debian-packages-web-test.txt
    build build
    install_e2e
    build_web -DKV_BUILD_TESTS=ON -DKV_NATIVE_BUILD_DIR="$PWD/build"
    ctest --test-dir build-web --output-on-failure -j "$jobs"
    ;;
  serve)
    install_missing "$web"
    [[ -f build-web/site/index.html ]] || { echo "No page yet: ./dev.sh web builds it."; exit 1; }
    # kvserve reads the port and --host, and says what is wrong with them.
    exec node tools/kvserve/kvserve.js build-web/site "${@:2}"
    ;;
  fuzz)
    install_missing "$game" tools/debian-packages-fuzz.txt
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DKV_FUZZ=ON -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j "$jobs" --target kvfuzz_script
    fuzzer=build-fuzz/tests/fuzz/kvfuzz_script
    if [[ "${2:-}" == "seeds" ]]; then
      "$fuzzer" tests/fuzz/corpus/* tests/replays/*.kvr
    else
      # New inputs go to build-fuzz/corpus; the seeds are only read.
      mkdir -p build-fuzz/corpus
      "$fuzzer" -dict=tests/fuzz/keys.dict -max_total_time="${2:-60}" -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ \
        build-fuzz/corpus tests/fuzz/corpus tests/replays
    fi
    ;;
  *)
    # The usage is the opening comment, down to its first empty line; the
    # test dev_usage_names_every_verb holds it to the verbs above.
    sed -n '2,/^#$/{/^#$/d;p}' "$0"
    exit 2
    ;;
esac
