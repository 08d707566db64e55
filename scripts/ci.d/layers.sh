#!/usr/bin/env bash
# Every include and link that runs against the layer order, and every ring of libraries linking
# each other, over the tree ./test.sh configured (tools/layercheck/layercheck.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
tools/layercheck/layercheck.sh . build/default
