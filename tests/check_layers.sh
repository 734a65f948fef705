#!/usr/bin/env bash
# Fails when SDL is named anywhere but in the SDL backend: the game must
# build and run headless, and the program entry reaches its backend only
# through Application(), so other backends need no change above platform/.
set -u
cd "$1" || exit 2
hits=$(grep -rlE '#include *[<"]SDL|SDL_' base world game raster render sound app tools \
         platform --include='*.h' --include='*.cpp' 2>/dev/null \
       | grep -vE '^platform/sdl/' || true)
if [[ -n "$hits" ]]; then
  echo "SDL outside the platform layer:"; echo "$hits"; exit 1
fi
echo "SDL stays in the platform layer"
