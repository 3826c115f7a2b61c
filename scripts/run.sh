#!/usr/bin/env bash
# Installs what is missing, builds and starts Velmar with the embedded CAD and the sample configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh --target velmar
program="${VELMAR_BUILD_DIR:-build}/app/velmar"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting Velmar under xvfb-run (a virtual screen)."
    exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
