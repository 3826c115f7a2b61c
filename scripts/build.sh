#!/usr/bin/env bash
# Configures and builds into build/ (or $VELMAR_BUILD_DIR); VELMAR_SANITIZE=1 adds ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${VELMAR_BUILD_DIR:-build}"
sanitize=OFF
[ "${VELMAR_SANITIZE:-0}" = "1" ] && sanitize=ON
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMAR_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" -j "${VELMAR_JOBS:-$(nproc)}" "$@"
