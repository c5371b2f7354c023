#!/usr/bin/env bash
# Makes the pictures of the user manuals from the corpus files: every page and panel of the window in
# each language, saved under docs/manual/images/<language>/. Run it again whenever the window
# changes, look at the pictures, and commit them with the change.
# With a built manual in build/bin/Doc, the documentation window is pictured too.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${VELMORA_BUILD_DIR:-$here/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target velmora_manual_images
out="$here/docs/manual/images"
manuals=""
if [ -d "$build/bin/Doc" ]; then manuals="$build/bin/Doc"; fi
QT_QPA_PLATFORM=offscreen "$build/tests/velmora_manual_images" "$out" $manuals
echo "manual-images: pictures are in $out"
