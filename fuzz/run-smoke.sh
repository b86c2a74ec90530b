#!/usr/bin/env bash
# Builds the reader fuzzer with clang in a build folder of its own and runs it
# for about a minute from the committed seed corpus (on a scratch copy, so
# the corpus in the project stays as committed). Any crash, hang, leak or
# sanitizer report makes libFuzzer exit non-zero, and so this script.
#   bash fuzz/run-smoke.sh [SECONDS] [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${2:-build-fuzz-test}"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRACKLARK_BUILD_FUZZ=ON -DTRACKLARK_BUILD_TESTS=OFF -DTRACKLARK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_readers
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp fuzz/corpus/* "$scratch"/
mkdir -p "$build/fuzz-artifacts"
"$build/bin/fuzz_readers" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=16384 -dict=fuzz/itunesdb.dict -artifact_prefix="$build/fuzz-artifacts/" \
  -print_final_stats=1 "$scratch"
