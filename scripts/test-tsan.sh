#!/usr/bin/env bash
# Builds the layer's threading tests and the renderer tests with
# ThreadSanitizer and runs them headless. Suppressions (tests/tsan.supp)
# cover only Qt's own internals.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
targets=(test_platform_base test_platform_ui test_platform_ui_window test_player_video test_player_liveview)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=thread \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build build-tsan -j"${ORVO_JOBS:-$(nproc)}" --target "${targets[@]}"
for t in "${targets[@]}"; do
  build-tsan/tests/"$t"
done
