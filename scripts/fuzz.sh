#!/usr/bin/env bash
# Fuzzes one harness with clang's libFuzzer, by hand: scripts/fuzz.sh <name> [seconds] [libFuzzer flags...]
# Builds the tree with clang, ASan and UBSan into build-fuzz/ (or $VELMAR_FUZZ_BUILD_DIR).
# New findings land in fuzz/crashes/<name>/; keep the ones that show a fault as reproducers.
set -euo pipefail
cd "$(dirname "$0")/.."
name="${1:?usage: scripts/fuzz.sh <harness> [seconds] [libFuzzer flags...]}"
seconds="${2:-60}"
shift $(( $# >= 2 ? 2 : 1 ))
build="${VELMAR_FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMAR_SANITIZE=ON -DVELMAR_FUZZ=ON -DVELMAR_BUILD_TESTS=OFF -DVELMAR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${VELMAR_JOBS:-$(nproc)}" --target "fuzz_$name"
mkdir -p "fuzz/corpus/$name" "fuzz/crashes/$name" "$build/fuzz/work/$name"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export QT_QPA_PLATFORM=offscreen
# Whole paths: the harnesses that read files work in a folder of their own.
top="$PWD"
case "$build" in /*) ;; *) build="$top/$build" ;; esac
exec "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$top/fuzz/crashes/$name/" "$build/fuzz/work/$name" "$top/fuzz/corpus/$name" "$@"
