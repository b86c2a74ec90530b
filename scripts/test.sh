#!/usr/bin/env bash
# Installs, builds and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACKLARK_WERROR=ON
cmake --build build-test -j"$(nproc)"
cd build-test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"

# Fuzzing: a minute of the reader fuzzer (clang, its own build folder).
cd ..
bash fuzz/run-smoke.sh 60 build-fuzz-test
