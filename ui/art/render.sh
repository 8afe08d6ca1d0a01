#!/bin/sh
# Redraws the SVGs and renders the app's three pictures next to index.html.
# Needs python3, rsvg-convert (Debian: librsvg2-bin), optipng and ImageMagick
# (Debian: optipng, imagemagick). The PNGs are committed, so the build never runs this.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
ui=$(dirname "$here")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$here/draw.py"

# landscapes: flattened onto their own ground colour, stored as plain 8-bit RGB
rsvg-convert -w 1920 -h 640 -b '#f3ede1' "$here/dawn.svg" -o "$tmp/dawn.png"
rsvg-convert -w 1920 -h 640 -b '#0a1d2d' "$here/dusk.svg" -o "$tmp/dusk.png"
for n in dawn dusk; do
  /usr/bin/convert "$tmp/$n.png" -alpha off -depth 8 -define png:color-type=2 "$tmp/$n-rgb.png"
done
# the emblem keeps its transparent ground: 8-bit RGBA
rsvg-convert -w 512 -h 512 "$here/logo.svg" -o "$tmp/logo.png"
/usr/bin/convert "$tmp/logo.png" -depth 8 -define png:color-type=6 "$tmp/logo-rgba.png"

# optipng may not change the colour type (-nc) so the files stay RGB / RGBA
optipng -quiet -o5 -nc -nb -strip all -out "$ui/Dawn.png" -clobber "$tmp/dawn-rgb.png"
optipng -quiet -o5 -nc -nb -strip all -out "$ui/Dusk.png" -clobber "$tmp/dusk-rgb.png"
optipng -quiet -o5 -nc -nb -strip all -out "$ui/logo-alpha.png" -clobber "$tmp/logo-rgba.png"
ls -l "$ui/Dawn.png" "$ui/Dusk.png" "$ui/logo-alpha.png"
