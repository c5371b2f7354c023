#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from velmora.svg (needs rsvg-convert, Debian's
# librsvg2-bin). The PNGs are committed; run this again after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" velmora.svg -o "velmora-$size.png"
done
