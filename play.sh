#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game (headless unless --window); arguments go to the
# game. Relative paths among them stay relative to the folder this was started from.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps" >&2
"$here/scripts/build.sh" default --target game game_assets >&2
# With no arguments it plays three levels on the local save, going on where the last run stopped.
if [ "$#" -eq 0 ]; then set -- --autoplay --levels 3; fi
exec "$here/build/default/app/game" --content "$here/build/default/assets" --save-dir "$here/save" "$@"
