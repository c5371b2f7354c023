#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it (with any arguments, e.g. a file to open).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
build="${VELMORA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target velmora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Run the editor under a virtual display instead:"
  echo "  xvfb-run -s '-screen 0 1920x1080x24' $build/bin/velmora [FILE]"
  exit 1
fi
exec "$build/bin/velmora" "$@"
