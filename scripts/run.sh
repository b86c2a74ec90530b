#!/usr/bin/env bash
# Installs, builds and starts Track Lark. Without an attached iPod it offers a
# demo device (a folder named in TRACKLARK_VOLUMES) so there is music to see.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACKLARK_BUILD_TESTS=OFF -DTRACKLARK_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"
if [[ -x scripts/make-demo-device.sh ]]; then
  demo=$(scripts/make-demo-device.sh build)
  export TRACKLARK_VOLUMES="${TRACKLARK_VOLUMES:+$TRACKLARK_VOLUMES:}$demo"
fi
exec build/bin/tracklark
