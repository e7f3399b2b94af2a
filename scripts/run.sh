#!/usr/bin/env bash
# Installs what is missing, builds the player and the camera simulator and
# shows the live page with 16 simulated cameras on loopback (14 H.264 over
# HTTP, 2 through the relay server; Korean texts). The player reads the
# simulator's camera set from standard input ("OrvoPlayer -"); the simulator
# stops when the player ends. Without a display it runs under a virtual X
# server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)" --target OrvoPlayer orvo-sim Korean English

# Cameras from a command line are always shown by the H.264 view, so the
# simulator offers H.264 over HTTP and the relay server, no Motion-JPEG.
coproc SIM { exec build/bin/orvo-sim --mjpeg 0 --h264 14 --relay 2; }
sim_pid=$SIM_PID
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT
IFS= read -r cameras <&"${SIM[0]}"

player=(build/bin/OrvoPlayer -)
if [ -z "${DISPLAY:-}" ]; then
  player=(xvfb-run -a -s "-screen 0 1280x800x24" "${player[@]}")
fi
printf '%s\n' "$cameras" | "${player[@]}"
