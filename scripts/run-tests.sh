#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs the whole test suite; then runs
# each fuzz target for a short, bounded time (scripts/fuzz.sh) and the whole
# test suite again in a second tree built with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer (build-asan), where any report
# fails its test.
#   KARUVEL_FUZZ_SECONDS  seconds per fuzz target (default 20; 0 skips them)
#   KARUVEL_SANITIZE_RUN  0 skips the sanitizer run
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
jobs=$(nproc)
(cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

fuzz_seconds=${KARUVEL_FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" -gt 0 ]; then
  "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi

if [ "${KARUVEL_SANITIZE_RUN:-1}" != 0 ]; then
  # Set for the build too: test discovery runs the test programs.
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
  echo "== sanitizer run (build-asan)"
  "$root/scripts/build.sh" "$root/build-asan" -DKARUVEL_SANITIZE=ON -DKARUVEL_BENCH=OFF
  (cd "$root/build-asan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
fi
