#!/usr/bin/env bash
# The random player in each mode (normal, boss, one-life with its pass open, board) under
# AddressSanitizer and UndefinedBehaviorSanitizer: a fixed number of steps from a fixed seed per
# mode, about a minute each. Every run prints its seed and step count first, so a failure repeats
# with the same numbers:
#   GAME_RANDOM_SEED=SEED GAME_RANDOM_STEPS=STEPS build/asan/tests/e2e/e2e_random_player_test \
#     --gtest_filter='*BossMode*'
# RANDOM_PLAY_STEPS and RANDOM_PLAY_SEED change the numbers for every mode (a long run: the README).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/build.sh asan --target e2e_random_player_test game_assets >/dev/null
bin="$PWD/build/asan/tests/e2e/e2e_random_player_test"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LC_ALL=C
steps="${RANDOM_PLAY_STEPS:-1200}"
out="$PWD/build/asan/random-play"
mkdir -p "$out"

# play CASE SEED: one mode's run, its log kept in build/asan/random-play/CASE.log.
play() {
  local name="$1" seed="${RANDOM_PLAY_SEED:-$2}"
  echo "random play: $name, seed $seed, $steps steps"
  if ! (cd "$(dirname "$bin")" && GAME_RANDOM_SEED="$seed" GAME_RANDOM_STEPS="$steps" \
    "$bin" --gtest_filter="RandomPlayerTest.$name" >"$out/$name.log" 2>&1); then
    tail -n 60 "$out/$name.log"
    echo "random play: $name failed (seed $seed, $steps steps; log in $out/$name.log)"
    return 1
  fi
  grep -o "[0-9]* steps done, [0-9]* in [A-Za-z]*" "$out/$name.log" | tail -n 1 | sed 's/^/random play:   /'
}

play NormalModeHoldsUnderRandomPlay 20261228
play BossModeHoldsUnderRandomPlay 20261229
play OneLifeModeHoldsUnderRandomPlay 20261231
play BoardHoldsUnderRandomPlay 20261230
echo "random play: all four modes hold"
