#!/usr/bin/env bash
# Renders the application icon's PNG sizes for the hicolor theme from its SVG.
# The PNGs are kept in the tree so that building needs no SVG renderer; run this
# again after changing res/icons/pelmora.svg (needs rsvg-convert, librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "$root/data/icons/pelmora-$size.png" \
    "$root/res/icons/pelmora.svg"
done
