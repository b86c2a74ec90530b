#!/usr/bin/env bash
# Installs, builds and starts Track Lark. Without an attached iPod it offers a
# demo device (a folder named in TRACKLARK_VOLUMES) so there is music to see;
# with one mounted at start, the program shows that iPod and no demo is made.
# (Folders named in TRACKLARK_VOLUMES are tried after the real volumes anyway,
# so an iPod attached later is found before the demo too.)
set -euo pipefail
cd "$(dirname "$0")/.."

# True when a mounted file system holds iPod_Control/iTunes (any letter case).
ipod_mounted() {
  local mount_point found
  while read -r _ mount_point _; do
    # /proc/mounts writes a space as \040: make it \0040 for printf's %b.
    mount_point=$(printf '%b' "${mount_point//\\/\\0}")
    found=$(shopt -s nocaseglob nullglob; echo "$mount_point"/ipod_control/itunes)
    [[ -n $found && -d $found ]] && return 0
  done </proc/mounts
  return 1
}

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACKLARK_BUILD_TESTS=OFF -DTRACKLARK_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"
if ipod_mounted; then
  echo "run.sh: an iPod is mounted; no demo device offered" >&2
elif [[ -x scripts/make-demo-device.sh ]]; then
  demo=$(scripts/make-demo-device.sh build)
  export TRACKLARK_VOLUMES="${TRACKLARK_VOLUMES:+$TRACKLARK_VOLUMES:}$demo"
fi
exec build/bin/tracklark
