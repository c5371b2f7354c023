#!/usr/bin/env bash
# Usage: corpus_roundtrip.sh TOOL CORPUS_DIR PYTHON COMPARE_SCRIPT
set -euo pipefail
tool=$1 corpus=$2 python=$3 compare=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect_info() {  # file, expected "entries transponders inactive"
  local got
  got=$("$tool" info "$1" | awk -F': ' '/^entries|^transponders|^inactive/ {printf "%s ", $2}')
  if [ "$got" != "$2 " ]; then echo "FAIL info $1: got '$got', want '$2 '"; exit 1; fi
}
expect_info "$corpus/openpli/satellites.xml" "208 3368 0"
expect_info "$corpus/oe-alliance/satellites.xml" "212 3412 0"
expect_info "$corpus/openpli/cables.xml" "107 9112 4"
expect_info "$corpus/openpli/terrestrial.xml" "305 3011 0"
expect_info "$corpus/openpli/atsc.xml" "3 259 0"

for f in "$corpus"/*/*.xml; do
  name=$(basename "$(dirname "$f")")-$(basename "$f")
  "$tool" resave "$f" "$work/$name"
  "$tool" resave "$work/$name" "$work/again-$name"
  if ! cmp -s <(grep -av 'This file was generated' "$work/$name") <(grep -av 'This file was generated' "$work/again-$name"); then
    echo "FAIL: second save of $name differs from the first"; exit 1
  fi
  "$python" "$compare" "$f" "$work/$name"
  # The encoding of the input is kept.
  in_enc=$("$tool" info "$f" | sed -n 's/^encoding: //p')
  out_enc=$("$tool" info "$work/$name" | sed -n 's/^encoding: //p')
  [ "$in_enc" = "$out_enc" ] || { echo "FAIL encoding $in_enc -> $out_enc"; exit 1; }
done
echo "corpus round trip ok"
