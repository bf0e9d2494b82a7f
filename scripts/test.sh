#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test headless.
# Extra arguments go to both ctest runs (e.g. -R Clock).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
build="${BUILD_DIR:-build}"
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
# The whole set must hold tests: a build that lost them does not pass empty. A
# chosen subset (-R ...) may well have none of one kind.
whole=()
(($# == 0)) && whole=(--no-tests=error)
# The quick run first, with no display to reach at all: it must pass on a machine without one.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  ctest --test-dir "$build" "${whole[@]}" --output-on-failure --timeout 600 -j "$jobs" -L unit "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" "${whole[@]}" --output-on-failure --timeout 600 -j "$jobs" -LE unit "$@"
