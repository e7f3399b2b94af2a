#!/usr/bin/env bash
# Builds the layer's threading tests and the renderer tests with
# ThreadSanitizer and runs them headless. Suppressions (tests/tsan.supp)
# cover only Qt's own internals.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
# Qt and glib are not built with the checker: what their own code does
# through the checker's interceptors (allocations, the wake-up descriptors
# of Qt's D-Bus thread) is not recorded, since their hand-overs are
# invisible to it. Every access of our own code still is.
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1"
targets=(test_platform_base test_platform_ui test_platform_ui_window test_player_video test_player_liveview)
scripts/install-deps.sh
# ccache speeds up a second run when it is there; a fresh machine may lack
# it (empty values also clear a launcher an earlier run left in the cache).
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=)
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# A ThreadSanitizer compile takes up to about 1.5 GB: as many jobs as the
# processors and the free memory allow (ORVO_JOBS overrides).
jobs="${ORVO_JOBS:-}"
if [ -z "$jobs" ]; then
  available_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)"
  jobs=$(( available_kb / 1500000 ))
  [ "$jobs" -le "$(nproc)" ] || jobs="$(nproc)"
  [ "$jobs" -ge 1 ] || jobs=1
fi
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=thread "${launcher[@]}" > /dev/null
cmake --build build-tsan -j"$jobs" --target "${targets[@]}"
for t in "${targets[@]}"; do
  build-tsan/tests/"$t"
done
