#!/usr/bin/env bash
# The real OrvoPlayer against ffmpeg's own single-thread decoding of the same
# streams, side by side: the player shows 16 simulated H.264 cameras
# (orvo-sim, 640 x 360, 25 pictures a second, analytics on) while ffmpeg
# (-threads 1, paced at the streams' rate) decodes the streams the cameras
# send, one process per camera, for the same seconds. Prints the CPU time
# (user + system) per picture of both and their ratio.
#
#   bash bench/player_vs_ffmpeg.sh [--build DIR] [--seconds S] [--runs N] [--cameras N]
#
# DIR (default build-rel) must hold bin/OrvoPlayer and bin/orvo-sim, a
# Release build. The player runs on a virtual X server of 1280 x 800 (as
# scripts/run.sh without a display). Its pictures are counted where each shown picture reaches its view
# (CLiveviewWnd2::OnFrameRendered) by a uprobe: perf and root are needed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-rel
seconds=20
runs=1
cameras=16
warmup=5
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2" ;;
    --seconds) seconds="$2" ;;
    --runs) runs="$2" ;;
    --cameras) cameras="$2" ;;
    *) echo "usage: bash bench/player_vs_ffmpeg.sh [--build DIR] [--seconds S] [--runs N] [--cameras N]" >&2; exit 2 ;;
  esac
  shift 2
done
player="$(realpath "$build/bin/OrvoPlayer")"
sim="$build/bin/orvo-sim"
for tool in "$player" "$sim"; do [ -x "$tool" ] || { echo "missing $tool: build it first" >&2; exit 1; }; done
# What the measurement calls beside the programs (the suite's own packages
# bring ffmpeg and Xvfb).
scripts/install-deps.sh
extra=()
for p in linux-perf jq curl perl; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || extra+=("$p")
done
if [ ${#extra[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${extra[@]}"
fi
for tool in perf ffmpeg jq curl perl Xvfb; do command -v "$tool" > /dev/null || { echo "needs $tool" >&2; exit 1; }; done

work="$(mktemp -d)"
sim_pid=""
player_pid=""
x_pid=""
probes=()
cleanup() {
  for pid in $player_pid $sim_pid $x_pid; do kill "$pid" 2> /dev/null || true; done
  for pid in $player_pid $sim_pid $x_pid; do wait "$pid" 2> /dev/null || true; done
  for probe in "${probes[@]}"; do perf probe -q -d "$probe" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 10 s for a program started in the background to write FILE.
await_file() {
  for _ in $(seq 1 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  echo "$2 did not start" >&2
  exit 1
}

"$sim" --mjpeg 0 --h264 "$cameras" --relay 0 --rtsp 0 > "$work/cameras.json" 2> "$work/sim.log" &
sim_pid=$!
await_file "$work/cameras.json" "the simulator"

# Each camera's stream as ffmpeg reads it: the payloads of its media records
# (52-byte header: marker, payload length (little-endian), kind, time...;
# Annex B payloads). A camera sends its whole loop at once when asked, then
# paces the repeats; a second of it is fetched from every camera at once.
annex_b() {
  perl -e 'local $/; my $d = <STDIN>; my $at = 0;
    while ($at + 52 <= length $d) {
      my $length = unpack("V", substr($d, $at + 4, 4));
      last if $at + 52 + $length > length $d;
      print substr($d, $at + 52, $length);
      $at += 52 + $length;
    }' < "$1"
}
index=0
fetches=()
for port in $(jq -r '.Cameras[].Port' "$work/cameras.json"); do
  curl -s --max-time 1 "http://127.0.0.1:$port/user/nph-Hstream.cgi" -o "$work/records$index" &
  fetches+=($!)
  index=$((index + 1))
done
wait "${fetches[@]}" || true
# ffmpeg cannot loop a raw H.264 file (no seeking): the loop is repeated to
# outlast the run. The fetch lasts a second of the camera's paced stream, so
# it holds at least a second of pictures (the simulator's loop is one
# second): a repeat per second of the run. Fewer, and ffmpeg would run out
# of pictures while it is measured.
for ((i = 0; i < index; i++)); do
  annex_b "$work/records$i" > "$work/loop.h264"
  for _ in $(seq 1 $((warmup + seconds + 10))); do cat "$work/loop.h264"; done > "$work/camera$i.h264"
done

# Pictures counted by uprobes, each in the processes it is asked for: every
# picture a view of the player shows (CLiveviewWnd2::OnFrameRendered), every
# picture ffmpeg hands its decoder (avcodec_send_packet).
add_probe() {
  perf probe -q -d "$1" 2> /dev/null || true
  perf probe -q -x "$2" -a "${1#*:}=$3"
  probes+=("$1")
}
address=$(nm "$player" | awk '$2 == "T" && $3 ~ /^_ZN13CLiveviewWnd215OnFrameRenderedE/ { address = "0x" $1 } END { print address }')
[ -n "$address" ] || { echo "no CLiveviewWnd2::OnFrameRendered in $player" >&2; exit 1; }
# Named after this run, so runs side by side (other builds on a shared
# machine) neither remove nor count each other's probes.
shown_event="probe_OrvoPlayer:orvo_shown_$$"
packet_event="probe_libavcodec:orvo_packet_$$"
add_probe "$shown_event" "$player" "$address"
add_probe "$packet_event" "$(ldd "$(command -v ffmpeg)" | awk '/libavcodec/ { print $3 }')" avcodec_send_packet

# perf stat -x, lines: value,unit,event,...
stat_value() { awk -F, -v event="$2" '$3 ~ event { value = $1 } END { print value }' "$1"; }

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
x_pid=$!
await_file "$work/display" "the virtual X server"
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb

ratios=()
for run in $(seq 1 "$runs"); do
  # Both start together and warm up together; then both are measured over
  # the same seconds.
  "$player" - < "$work/cameras.json" > "$work/player.log" 2>&1 &
  player_pid=$!
  ff_pids=()
  for ((i = 0; i < index; i++)); do
    ffmpeg -nostdin -hide_banner -loglevel error -threads 1 -re -i "$work/camera$i.h264" \
      -t $((warmup + seconds + 5)) -f null - &
    ff_pids+=($!)
  done
  sleep "$warmup"
  perf stat -x, -e "task-clock,$shown_event" -p "$player_pid" -o "$work/player.stat" -- sleep "$seconds" &
  player_stat=$!
  perf stat -x, -e "task-clock,$packet_event" -p "$(IFS=,; echo "${ff_pids[*]}")" -o "$work/ffmpeg.stat" \
    -- sleep "$seconds"
  wait "$player_stat"
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  kill "$player_pid" "${ff_pids[@]}" 2> /dev/null || true
  wait "$player_pid" "${ff_pids[@]}" 2> /dev/null || true
  player_pid=""

  line=$(awk -v pms="$(stat_value "$work/player.stat" task-clock)" -v shown="$(stat_value "$work/player.stat" "${shown_event#*:}")" \
    -v fms="$(stat_value "$work/ffmpeg.stat" task-clock)" -v decoded="$(stat_value "$work/ffmpeg.stat" "${packet_event#*:}")" \
    -v sent=$((index * seconds * 25)) 'BEGIN {
      p = pms * 1000 / shown; f = fms * 1000 / decoded
      printf "%.3f player %.0f us / picture (%d shown of about %d sent), ffmpeg -threads 1 %.0f us / picture (%d decoded)",
        p / f, p, shown, sent, f, decoded
    }')
  echo "run $run (load $load): ${line#* }, ratio ${line%% *}"
  ratios+=("${line%% *}")
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END { printf "median ratio over %d runs: %s\n", NR, r[int((NR + 1) / 2)] }'
