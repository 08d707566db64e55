#!/usr/bin/env bash
# Screenshots of the main menu, a race with its HUD, and both ends of a race (autoplay loses its
# first level on a fresh save, then wins it: the fail window, then the victory screen), drawn by the window mode under a virtual
# display with Mesa's software renderer, each checked by tools/shotcheck for the colours expected
# where known parts of the screen and the road are. Each shot starts from a fresh save, so the
# frames are the same on every run. The pictures stay in build/default/screenshots.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/default
scripts/build.sh default --target game game_assets shotcheck >/dev/null
out="$build/screenshots"
rm -rf "$out"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1

# shoot NAME GAME-ARGUMENTS...: takes the screenshot NAME.png and checks it against its regions.
shoot() {
  local name="$1"
  shift
  echo "screenshots: $name"
  if ! timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/game" --content "$build/assets" \
    --save-dir "$out/save-$name" --screenshot "$out/$name.png" "$@" >"$out/$name.log" 2>&1; then
    tail -n 20 "$out/$name.log"
    echo "screenshots: the game could not take $name.png"
    return 1
  fi
  "$build/tools/shotcheck/shotcheck" "$out/$name.png" "tools/shotcheck/regions/$name.json"
}

shoot menu --frames 400
shoot race --autoplay --frames 1200
shoot result --autoplay --frames 2050
shoot win --autoplay --frames 3520
echo "screenshots: all four match"

# A race of the second level in the same process (autoplay loses the first level once, then wins
# it), seen from behind the player's car; and the dice board with its cells and robot as a throw
# begins.
shoot race-later --autoplay --frames 4400
shoot board --autoplay --mode board --frames 300
echo "screenshots: the later race and the board match"
