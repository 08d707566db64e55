#!/usr/bin/env bash
# Configures and builds one preset (default: "default"); extra arguments go to the build step.
# Without -j (or CMAKE_BUILD_PARALLEL_LEVEL) the parallel jobs are as many as the cores, and no more
# than the memory available holds at about 0.8 GB a compile job at its peak.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
jobs=()
given=0
for a in "$@"; do
  case "$a" in -j* | --parallel*) given=1 ;; esac
done
if [ "$given" -eq 0 ] && [ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
  cores="$(nproc 2>/dev/null || echo 1)"
  avail_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)"
  by_memory="$cores"
  [ -n "$avail_kb" ] && by_memory=$((avail_kb / 800000))
  n=$((cores < by_memory ? cores : by_memory))
  [ "$n" -lt 1 ] && n=1
  jobs=(-j "$n")
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" "${jobs[@]}" "$@"
