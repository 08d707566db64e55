#!/usr/bin/env bash
# Configures and builds one preset (default: "default"); extra arguments go to the build step.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" "$@"
