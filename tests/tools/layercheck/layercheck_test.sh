#!/usr/bin/env bash
# The layer check over the fixture tree: as it stands it passes and counts every edge; with one
# upward include and three libraries linking in a ring it reports exactly those and fails.
# Usage: layercheck_test.sh clean|broken CHECKER FIXTURE
set -euo pipefail
case_name="$1"
checker="$2"
fixture="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$fixture" "$work/tree"

if [ "$case_name" = broken ]; then
  # foundation reads gameplay, and the weapons link the level, which links the cars, which link
  # the weapons.
  sed -i '3a #include "gameplay/level/Level.h"' "$work/tree/foundation/events/Events.cpp"
  sed -i 's/PRIVATE engine_core)/PRIVATE engine_core gameplay_level)/' "$work/tree/gameplay/weapons/CMakeLists.txt"
  expected_rc=1
  expected='cycle gameplay -> gameplay at target gameplay_cars linking gameplay_weapons (a cycle of gameplay_cars gameplay_level gameplay_weapons)
cycle gameplay -> gameplay at target gameplay_level linking gameplay_cars (a cycle of gameplay_cars gameplay_level gameplay_weapons)
cycle gameplay -> gameplay at target gameplay_weapons linking gameplay_level (a cycle of gameplay_cars gameplay_level gameplay_weapons)
include foundation -> gameplay at foundation/events/Events.cpp:4 ("gameplay/level/Level.h")'
else
  expected_rc=0
  expected='layercheck: 16 include edges and 9 link edges checked; none runs against the layers, no libraries link in a cycle'
fi

if ! cmake -S "$work/tree" -B "$work/build" -G Ninja >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: the fixture tree does not configure"
  exit 1
fi
rc=0
"$checker" "$work/tree" "$work/build" >"$work/out" 2>"$work/err" || rc=$?
actual="$(LC_ALL=C sort "$work/out")"
if [ "$rc" -ne "$expected_rc" ] || [ "$actual" != "$expected" ]; then
  echo "FAIL ($case_name): exit $rc, expected $expected_rc"
  echo "--- expected"
  echo "$expected"
  echo "--- printed"
  echo "$actual"
  echo "--- errors"
  cat "$work/err"
  exit 1
fi
echo "PASS ($case_name)"
