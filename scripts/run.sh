#!/usr/bin/env bash
# Installs what is missing, builds the programs and the simulator, and runs
# the suite against simulated cameras on loopback (H.264 over HTTP, 2 through
# the relay server): 20 for the device manager (two pages), 16 for the player.
#
#   bash scripts/run.sh          the device manager, signed in against the
#                                simulator's account service (demo account
#                                demo@orvo.example, password orvo-demo);
#                                "View all cameras" starts the player
#   bash scripts/run.sh player   the player alone, on the simulator's camera
#                                set (Korean texts)
#
# The device manager's data folder is a temporary one (XDG_DATA_HOME), so the
# user's own settings are never touched. The simulator stops when the
# program ends. Without a display everything runs under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-devicemanager}"
case "$mode" in
  devicemanager | player) ;;
  *) echo "usage: bash scripts/run.sh [player]" >&2; exit 2 ;;
esac
scripts/install-deps.sh
build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j"$(nproc)" --target OrvoDeviceManager OrvoPlayer Korean English orvo-sim

data="$(mktemp -d)"
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2> /dev/null || true; wait "$sim_pid" 2> /dev/null || true; fi
  rm -rf "$data"
}
trap cleanup EXIT

# Cameras from a command line are always shown by the H.264 view, so the
# simulator offers H.264 over HTTP and the relay server, no Motion-JPEG.
mkdir -m 0700 -p "$data/TELMIR"
settings="$data/TELMIR/EnvInfo.ini"
# The player shows at most 16 cameras; the device manager's account gets 20,
# so its list has a second page.
h264=14
[ "$mode" = devicemanager ] && h264=18
sim=("$build/bin/orvo-sim" --mjpeg 0 --h264 "$h264" --relay 2 --rtsp 0)
[ "$mode" = devicemanager ] && sim+=(--devmgr-settings "$settings")
"${sim[@]}" > "$data/cameras.json" &
sim_pid=$!
# The simulator prints the camera set (and writes the device manager's
# settings) once every camera and the account service listen.
for _ in $(seq 1 100); do
  [ -s "$data/cameras.json" ] && { [ "$mode" = player ] || [ -s "$settings" ]; } && break
  kill -0 "$sim_pid" 2> /dev/null || { echo "the simulator did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$data/cameras.json" ] || { echo "the simulator did not start" >&2; exit 1; }

display=()
[ -n "${DISPLAY:-}" ] || display=(xvfb-run -a -s "-screen 0 1280x800x24")
if [ "$mode" = player ]; then
  "${display[@]}" "$build/bin/OrvoPlayer" - < "$data/cameras.json"
else
  XDG_DATA_HOME="$data" "${display[@]}" "$build/bin/OrvoDeviceManager"
fi
