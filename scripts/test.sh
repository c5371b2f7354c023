#!/usr/bin/env bash
# The test command CI runs (.ci/run): installs what is missing, builds everything with warnings as
# errors and runs every test through ctest; builds the Release configuration as well (warnings as
# errors, no tests: it only has to build cleanly); then runs the core tests once more under
# AddressSanitizer + UndefinedBehaviorSanitizer and every fuzz target for a short while
# (VELMORA_FUZZ_SECONDS, 20 by default). Any failure fails the script.
#
#   scripts/test.sh           everything, as CI runs it
#   scripts/test.sh --quick   build and ctest only, for day-to-day work
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
quick=0
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

"$here/scripts/install-deps.sh"
build="${VELMORA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON
cmake --build "$build" -j "$(nproc)"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600)
main_seconds=$SECONDS
if [ $quick -eq 1 ]; then
  echo "test.sh --quick: build and tests took ${main_seconds}s (the full run adds the sanitizer and fuzz passes)"
  exit 0
fi

# The optimiser of a Release build sees more and warns of more: it must build without a warning too.
release="${VELMORA_RELEASE_BUILD_DIR:-$here/build-release}"
cmake -S "$here" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON
cmake --build "$release" -j "$(nproc)"
release_seconds=$((SECONDS - main_seconds))

# The sanitizer pass leaves the Qt window and its tests out: they would spend most of the time in
# an instrumented Qt start-up and cover no core code the core tests do not.
asan="${VELMORA_ASAN_BUILD_DIR:-$here/build-asan}"
cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON \
  -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_WERROR=ON
cmake --build "$asan" -j "$(nproc)"
(cd "$asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$(nproc)" --timeout 600)
asan_seconds=$((SECONDS - main_seconds - release_seconds))

"$here/fuzz/run.sh" "${VELMORA_FUZZ_SECONDS:-20}"
echo "test.sh: build and tests took ${main_seconds}s, the Release build ${release_seconds}s," \
     "the sanitizer pass ${asan_seconds}s, the fuzz pass $((SECONDS - main_seconds - release_seconds - asan_seconds))s"
