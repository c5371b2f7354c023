#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each for SECONDS, one after
# the other (the machine's cores are shared). Prints per target the executions and whether
# anything was found; exits non-zero when a target found something or did not run.
#
#   fuzz/run.sh SECONDS [TARGET...]
#
# The build goes to build-fuzz/ (VELMORA_FUZZ_BUILD_DIR overrides). Each target's corpus grows in
# build-fuzz/fuzz/corpus/TARGET across runs; inputs that fail are kept in build-fuzz/fuzz/findings/TARGET.
set -euo pipefail

# All in one function: bash reads it whole before running it, so the script can be edited while
# a long run is going.
main() {
local seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
here=$(cd "$(dirname "$0")/.." && pwd)
build="${VELMORA_FUZZ_BUILD_DIR:-$here/build-fuzz}"
cxx=$(command -v clang++-14 || command -v clang++)
cc=$(command -v clang-14 || command -v clang)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target fuzz_targets

work="$build/fuzz"
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for exe in "$work"/fuzz_*; do
    [ -x "$exe" ] && [ -f "$exe" ] && targets+=("$(basename "$exe")")
  done
fi

# Bytes per input: a tuning file needs room for a header and a few entries; the rest are lines.
max_len() {
  case "$1" in
    fuzz_tuning_file|fuzz_check|fuzz_explanation|fuzz_language|fuzz_zip_open|fuzz_compare_files) echo 20000 ;;
    *) echo 4096 ;;
  esac
}

tmp=$(mktemp -d /dev/shm/velmora-fuzz-run-XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export VELMORA_FUZZ_TMP="$tmp"

status=0
passed=0
failed=0
report=()
for t in "${targets[@]}"; do
  seeds="$work/seeds/$t"
  corpus="$work/corpus/$t"
  findings="$work/findings/$t"
  log="$work/logs/$t.log"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$findings" "$(dirname "$log")"
  python3 "$here/fuzz/seeds.py" "$t" "$seeds" "$here" >/dev/null
  before=$(find "$findings" -type f | wc -l)
  echo "== $t: ${seconds}s"
  set +e
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$work/$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1
  rc=$?
  set -e
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  after=$(find "$findings" -type f | wc -l)
  if [ $rc -eq 0 ] && [ "$after" -eq "$before" ] && [ -n "$execs" ]; then
    verdict="nothing found"
    passed=$((passed + 1))
  else
    verdict="FOUND (exit $rc, see $log and $findings)"
    status=1
    failed=$((failed + 1))
    tail -n 40 "$log"
  fi
  report+=("$(printf '%-22s %12s executions  %s' "$t" "${execs:-0}" "$verdict")")
done

echo
echo "fuzz summary (${seconds}s per target; build and runs took ${SECONDS}s):"
printf '  %s\n' "${report[@]}"
echo "fuzz: $passed passed, $failed failed"
exit $status
}

main "$@"
