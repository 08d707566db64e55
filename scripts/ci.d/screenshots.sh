#!/usr/bin/env bash
# Screenshots of the main menu, a race with its HUD, the host in robot form, a boss fight, both ends
# of a run (a lost boss fight's fail window, the first level's victory screen), the dice board, the
# garage and the shop, drawn by the window mode under a virtual display with Mesa's software
# renderer, each checked by tools/shotcheck for the colours expected where known parts of the
# screen and the road are, and for drawn icons and car outlines where a flat fill or a painted box
# would not do. Each shot starts from a fresh save, so the frames are the same on every run. The
# pictures stay in build/default/screenshots; seven of them are copied into docs/screenshots.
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
# The first fight of the boss mode under way: the boss's grey hull on the road ahead of the host.
shoot boss --autoplay --mode boss --frames 1200
# A fresh save wins its first levels, and the first normal level it loses comes ten levels in, too
# many frames for the software renderer; the fail window is the boss mode's instead: autoplay beats
# the first boss and loses to the second.
shoot result --autoplay --mode boss --frames 3880
# The victory screen of the first level, won at the first try.
shoot win --autoplay --frames 1675
echo "screenshots: all five match"

# Screens the autoplay player does not stop on, walked by tests/window/ShotTour.cpp: the real game
# from a new install in one process, driven by the tests' taps and drags, its last frame drawn by
# the window renderer. The dice board is autoplay's own: its cells and robot as a throw begins.
scripts/build.sh default --target shot_tour >/dev/null

# walk NAME WALK: takes the screenshot NAME.png on the walk ShotTour.WALK and checks it.
walk() {
  local name="$1" tour="$2"
  echo "screenshots: $name"
  if ! GAME_ASSET_DIR="$build/assets" SHOT_FILE="$out/$name.png" timeout 300 xvfb-run -a \
    -s "-screen 0 1280x1024x24" "$build/tests/window/shot_tour" --gtest_filter="ShotTour.$tour" \
    >"$out/$name.log" 2>&1; then
    tail -n 20 "$out/$name.log"
    echo "screenshots: the walk could not take $name.png"
    return 1
  fi
  "$build/tools/shotcheck/shotcheck" "$out/$name.png" "tools/shotcheck/regions/$name.json"
}

shoot board --autoplay --mode board --frames 300
walk race-later RaceAfterAWin
walk ladder-foot LadderFoot
walk garage-owned GarageOwnedAfterUnowned
walk menu-signed-in MenuAfterSignIn
walk robot RobotForm
walk shop ShopPage
echo "screenshots: the later ones match"

# The cars a player meets on a 3D stage: the garage's show car on its turntable, and the trial car
# drawn by its stage camera into the offer's scene loader.
walk garage-car GarageShowsItsCar
walk tryout-car TryOutOfferShowsItsCar
echo "screenshots: the car stages match"

# The window's own shading: a face towards the sun is brighter, a settled car darkens the ground.
scripts/build.sh default --target window_look_draw >/dev/null
echo "screenshots: light and shadow"
if ! timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/window/window_look_draw" \
  >"$out/look.log" 2>&1; then
  tail -n 30 "$out/look.log"
  echo "screenshots: the window's light and shadow are not drawn as they should be"
  exit 1
fi
echo "screenshots: light and shadow drawn"

# The pictures of docs/screenshots, each one checked above.
for pair in menu:menu race:race robot:robot boss:boss board:board garage-car:garage shop:shop; do
  cp "$out/${pair%%:*}.png" "docs/screenshots/${pair#*:}.png"
done
echo "screenshots: docs/screenshots updated"
