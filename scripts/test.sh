#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (the build also checks the floors of the
# libraries, cmake/CheckFloors.cmake), checks the lock annotations of every
# library with clang (scripts/check-thread-safety.sh), and runs the tests
# headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON > /dev/null
cmake --build build-tests -j"$(nproc)"
scripts/check-thread-safety.sh build-tests
ctest --test-dir build-tests -j"$(nproc)" --output-on-failure --timeout 300
