#!/usr/bin/env bash
# Bounded libFuzzer run over the design blob loader, in a clang build of its own.
# FUZZ_SECONDS sets the time budget (default 60).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/fuzz-design
cmake -S tests/fuzz/design -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target design_blob_fuzz design_fuzz_seed
corpus="$build/corpus"
mkdir -p "$corpus" "$build/crashes"
cp tests/fuzz/design/corpus/* "$build/seed/design.bytes" "$corpus/"
# A finding makes libFuzzer exit non-zero and leaves the input in the crashes folder.
"$build/design_blob_fuzz" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/crashes/" -print_final_stats=1 "$corpus"
