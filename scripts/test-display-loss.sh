#!/usr/bin/env bash
# Kills the display under each program, ten times in a row by default
# (AddressSanitizer and UndefinedBehaviorSanitizer build, a private Xvfb per
# run): the player with sixteen simulated cameras streaming with analytics,
# and the signed-in device manager with a player running (its SIGTERM case
# runs beside it). Every run must end the program through its close path,
# with no signal and no sanitizer report.
#
#   bash scripts/test-display-loss.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
scripts/install-deps.sh
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
log="$(mktemp)"
trap 'rm -rf "$XDG_RUNTIME_DIR" "$log"' EXIT
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON > /dev/null
cmake --build build-tests -j"$(($(nproc) < 3 ? $(nproc) : 3))" --target test_player_app test_devicemanager_windows
status=0
for test in "test_player_app PlayerDisplayLoss.*" \
  "test_devicemanager_windows DeviceListWindow.ASignalOrALostDisplayClosesThePlayersAndSignsOutWithoutAsking"; do
  read -r binary filter <<< "$test"
  if build-tests/tests/"$binary" --gtest_filter="$filter" --gtest_repeat="$runs" > "$log" 2>&1; then
    echo "$binary: $(grep -c '^\[       OK \]' "$log") of $runs runs clean"
  else
    cat "$log"
    echo "$binary: $(grep -c '^\[  FAILED  \]' "$log") failure lines in $runs runs"
    status=1
  fi
done
exit "$status"
