#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game headless; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps >&2
scripts/build.sh default --target game game_assets >&2
# With no arguments it plays three levels on the local save, going on where the last run stopped.
if [ "$#" -eq 0 ]; then set -- --autoplay --levels 3; fi
exec build/default/app/game --content build/default/assets --save-dir save "$@"
