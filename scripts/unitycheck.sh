#!/usr/bin/env bash
# Builds with every folder in one unity batch, so that each .cpp is compiled beside every other
# file of its folder, as some batch of the usual build may one day hold them: a name two files
# both keep to themselves fails here, not when a new file reshuffles the batches.
# Into build-unity/ (or $VELMAR_UNITY_BUILD_DIR); the benchmarks are left out (no batches).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${VELMAR_UNITY_BUILD_DIR:-build-unity}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMAR_UNITY_BATCH=100000 \
    -DVELMAR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${VELMAR_JOBS:-$(nproc)}" -- -k 0 "$@"
