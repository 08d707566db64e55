#!/usr/bin/env bash
# Bounded libFuzzer runs over every input format the game reads from files or the network (level
# layouts, object templates, scene files, UI packages, the cloud snapshot, remote settings, WAV clips),
# in a clang build of their own with AddressSanitizer and UndefinedBehaviorSanitizer. Each target
# starts from its seed corpus in tests/fuzz/<format>/corpus. FUZZ_SECONDS sets each target's time
# budget (default 20); a finding stops the script with the input left in the crashes folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/fuzz
targets=(level template scene ui cloud remote wav)
# clang 14 cannot emit coroutine frames under the function-type check together with the fuzzer's
# coverage ("Cannot represent a difference across sections"); every other check stays on.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGAME_SANITIZE=OFF -DGAME_FUZZ=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# The same memory-aware job count as scripts/build.sh.
cores="$(nproc 2>/dev/null || echo 1)"
avail_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 800000)"
jobs=$((avail_kb / 800000))
[ "$jobs" -gt "$cores" ] && jobs="$cores"
[ "$jobs" -lt 1 ] && jobs=1
cmake --build "$build" -j "${FUZZ_JOBS:-$jobs}" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/crashes"
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  cp tests/fuzz/"$t"/corpus/* "$corpus/"
  log="$build/fuzz_$t.log"
  echo "fuzz: $t for ${FUZZ_SECONDS:-20} s"
  if ! "$build/tests/fuzz/$t/fuzz_$t" -max_total_time="${FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$t-" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $t found a fault; the input is in $build/crashes"
    exit 1
  fi
  echo "fuzz: $t ran $(awk '/stat::number_of_executed_units/ {print $2}' "$log") inputs with no finding"
done
