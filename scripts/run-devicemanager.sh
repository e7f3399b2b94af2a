#!/usr/bin/env bash
# Installs what is missing, builds the device manager, the player and the
# simulator, starts the simulator (cameras and the account service) and the
# device manager configured for it. Sign in with the demo account the
# simulator prints (demo@orvo.example, password orvo-demo).
#
# The device manager's data folder is a temporary one (XDG_DATA_HOME), so
# the user's own settings are never touched. Without a display it runs
# under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build-run
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_BUILD_TESTS=ON > /dev/null
cmake --build "$build" -j"$(nproc)" --target OrvoDeviceManager OrvoPlayer Korean English orvo-sim

data="$(mktemp -d)"
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2> /dev/null || true; wait "$sim_pid" 2> /dev/null || true; fi
  rm -rf "$data"
}
trap cleanup EXIT
mkdir -m 0700 -p "$data/TELMIR"
settings="$data/TELMIR/EnvInfo.ini"
"$build/bin/orvo-sim" --mjpeg 0 --h264 "${ORVO_SIM_CAMERAS:-4}" --relay 1 --rtsp 0 \
  --devmgr-settings "$settings" > "$data/cameras.json" &
sim_pid=$!
# The simulator writes the settings once its account service listens.
for _ in $(seq 1 100); do
  [ -s "$settings" ] && break
  kill -0 "$sim_pid" 2> /dev/null || { echo "the simulator did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$settings" ] || { echo "the simulator did not start" >&2; exit 1; }

export XDG_DATA_HOME="$data"
if [ -n "${DISPLAY:-}" ]; then
  "$build/bin/OrvoDeviceManager"
else
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/OrvoDeviceManager"
fi
