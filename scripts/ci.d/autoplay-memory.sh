#!/usr/bin/env bash
# Resident memory of a long autoplay run: plays normal levels on a fresh save and prints the game's
# resident set after 2, 10 and 30 finished levels. Fails when the last figure is more than
# MEMORY_MARGIN_PERCENT (default 15) above the first: a level must give back what it took.
# Needs the default build (game and assets); GAME_BIN and GAME_CONTENT point elsewhere.
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${GAME_BIN:-build/default/app/game}"
content="${GAME_CONTENT:-build/default/assets}"
margin="${MEMORY_MARGIN_PERCENT:-15}"
marks=(2 10 30)
last="${marks[-1]}"
if [ ! -x "$game" ] || [ ! -d "$content" ]; then
  echo "autoplay-memory: no game at $game or no content at $content; build the default preset first"
  exit 1
fi
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT

# One more level than the last mark, so the game is still running when the last figure is read.
coproc GAME { exec "$game" --content "$content" --save-dir "$save" --seed 1 --autoplay --levels $((last + 1)) 2>/dev/null; }
pid=$GAME_PID
declare -A rss
finished=0
while IFS= read -r line <&"${GAME[0]}"; do
  case "$line" in "level "*) finished=$((finished + 1)) ;; *) continue ;; esac
  for mark in "${marks[@]}"; do
    if [ "$finished" -eq "$mark" ]; then
      rss[$mark]=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
      awk -v n="$mark" -v kb="${rss[$mark]}" 'BEGIN { printf "autoplay-memory: %2d levels: resident %6.1f MB\n", n, kb / 1024 }'
    fi
  done
  [ "$finished" -ge "$last" ] && break
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

if [ -z "${rss[$last]:-}" ]; then
  echo "autoplay-memory: the game finished only $finished of $last levels"
  exit 1
fi
first="${rss[${marks[0]}]}"
limit=$((first + first * margin / 100))
if [ "${rss[$last]}" -gt "$limit" ]; then
  echo "autoplay-memory: resident memory grew from $first kB to ${rss[$last]} kB, more than $margin %"
  exit 1
fi
echo "autoplay-memory: flat within $margin % ($first kB to ${rss[$last]} kB)"
