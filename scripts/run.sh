#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts the player with the
# example camera set. Without a display it runs under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_BUILD_TESTS=OFF > /dev/null
cmake --build build -j"$(nproc)"
cameras="$(cat examples/cameras.json)"
if [ -n "${DISPLAY:-}" ]; then
  exec build/bin/OrvoPlayer "$cameras"
fi
exec xvfb-run -a -s "-screen 0 1280x800x24" build/bin/OrvoPlayer "$cameras"
