#!/usr/bin/env bash
# Builds the Debian package of Velmora: installs what is missing, builds everything in build/ and
# runs cpack. The package lands in build/ as velmora_VERSION_ARCH.deb; install it with
#   sudo apt install ./build/velmora_*.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
build="${VELMORA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
ls -l "$build"/velmora_*.deb
