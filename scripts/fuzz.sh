#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; warnings are errors) and runs each on its seed corpus for
# FUZZ_SECONDS seconds.
#
#   scripts/fuzz.sh                   every target, 10 seconds each
#   FUZZ_SECONDS=600 scripts/fuzz.sh archive
#
# The seeds in fuzz/corpus/<target>/ (regression inputs among them) run first; what the fuzzer
# finds beyond them is kept in build-fuzz/corpus/<target>/, a failing input in
# build-fuzz/crashes/. Exits non-zero when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-10}"
build=build-fuzz

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKRX_FUZZ=ON -DKRX_SANITIZE=ON -DKRX_TESTS=OFF -DKRX_WERROR=ON >/dev/null
ninja -C "$build" -j2 "${targets[@]/#/fuzz_}"

mkdir -p "$build/crashes"
# The targets write small folders for every input; in memory, fsync costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
failed=()
for target in "${targets[@]}"; do
  found="$build/corpus/$target"
  mkdir -p "$found"
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 \
      "$found" "fuzz/corpus/$target" 2>"$build/fuzz_$target.log"; then
    tail -n 60 "$build/fuzz_$target.log"
    failed+=("$target")
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz_$target.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs in $build/crashes/)" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s clean"
