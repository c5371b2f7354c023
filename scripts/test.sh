#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest; then runs the core
# tests once more under AddressSanitizer + UndefinedBehaviorSanitizer and every fuzz target for a
# minute. Any failure fails the script.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
build="${VELMORA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600)
main_seconds=$SECONDS

# The sanitizer pass leaves the Qt window and its tests out: they would spend most of the time in
# an instrumented Qt start-up and cover no core code the core tests do not.
asan="${VELMORA_ASAN_BUILD_DIR:-$here/build-asan}"
cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON \
  -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_BENCH=OFF
cmake --build "$asan" -j "$(nproc)"
(cd "$asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$(nproc)" --timeout 600)
echo "test.sh: build and tests took ${main_seconds}s, the sanitizer pass $((SECONDS - main_seconds))s"

"$here/fuzz/run.sh" "${VELMORA_FUZZ_SECONDS:-60}"
