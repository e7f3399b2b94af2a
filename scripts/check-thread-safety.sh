#!/usr/bin/env bash
# Checks the lock annotations (platform/base/thread_annotations.h) of every
# library, program and language module with clang's thread-safety analysis:
# each source of a build's compile database, except those of tests/, is
# compiled once more by clang with -fsyntax-only (no object is written), in
# parallel. A guarded member touched without its lock, or a helper that
# REQUIRES a lock called without it, fails the check with clang's message.
#
#   scripts/check-thread-safety.sh [build folder]    (default: build-tests)
#
# It runs as many compilers at once as there are processors
# (ORVO_CHECK_JOBS chooses another number).
#
# The build's compiler flags are kept but for the object output, the
# warning set and the code-generation options (gcc's warnings are not all
# clang's; sanitizers and debug information change nothing in the check).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${1:-build-tests}"
db="$build/compile_commands.json"
if [ ! -f "$db" ]; then
  echo "thread-safety check: $db is missing; configure $build first" >&2
  exit 1
fi
if ! command -v clang++ > /dev/null; then
  echo "thread-safety check: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

# CMake writes one "command" line per source: the compiler, its flags and
# "-c <source>", JSON-escaped (\" and \\ inside defines).
commands="$(mktemp)"
trap 'rm -f "$commands"' EXIT
sed -n 's/^ *"command": "\(.*\)",\{0,1\}$/\1/p' "$db" |
  grep -v -F -e " -c $root/tests/" -e " -c $root/$build/" |
  sed -e 's/\\\(.\)/\1/g' \
    -e 's/^[^ ]*++ /clang++ /' -e 's/^[^ ]*cc /clang /' \
    -e 's/ -o [^ ]*/ /' -e 's/ -c / /' \
    -e 's/ -W[^ ]*//g' -e 's/ -g[^ ]*//g' -e 's/ -f\(no-\)\{0,1\}sanitize[^ ]*//g' \
    -e 's/$/ -fsyntax-only -Wthread-safety -Werror=thread-safety/' |
  tr '\n' '\0' > "$commands"
count="$(tr -cd '\0' < "$commands" | wc -c)"
if [ "$count" -eq 0 ]; then
  echo "thread-safety check: no sources in $db" >&2
  exit 1
fi

# Each source's messages are printed together, and only when it fails.
start=$SECONDS
status=0
# shellcheck disable=SC2016
xargs -0 -n 1 -P "${ORVO_CHECK_JOBS:-$(nproc)}" sh -c 'out="$(eval "$1" 2>&1)" || { printf "%s\n" "$out"; exit 1; }' check \
  < "$commands" || status=$?
if [ "$status" -ne 0 ]; then
  echo "thread-safety check: FAILED (a lock rule is broken, see above)" >&2
  exit 1
fi
echo "thread-safety check: $count sources passed in $((SECONDS - start)) s"
