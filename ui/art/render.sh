#!/bin/sh
# Redraws the SVGs and renders the app's three pictures into ui/public/, which the
# build serves at the root of the page, and the desktop's icon: desktop/icons/ (the
# installed hicolor icons) and ui/public/icon.png (the window's own icon).
# Tools (Debian packages): python3, rsvg-convert (librsvg2-bin), convert and
# identify (imagemagick), zopflipng (zopfli), optipng (optipng).
# The PNGs are committed, so the app's build never needs any of this.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")/public
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# ImageMagick's own binary, not a wrapper that may sit earlier in PATH
im=/usr/bin/convert
[ -x "$im" ] || im=$(command -v convert)

python3 "$here/draw.py"

# Landscapes: drawn at twice the size and averaged down (cleaner edges on stars,
# birds and needles, and less stray noise to compress), flattened onto their
# ground colour and stored as plain 8-bit RGB.
landscape() { # svg ground out
  rsvg-convert -z 2 -b "$2" "$here/$1.svg" -o "$tmp/$1-2x.png"
  "$im" "$tmp/$1-2x.png" -alpha off -filter Box -resize 1920x640! -depth 8 \
    -define png:color-type=2 "$tmp/$1.png"
  zopflipng -y "$tmp/$1.png" "$tmp/$1-z.png" >/dev/null
  cp "$tmp/$1-z.png" "$out/$3"
}
landscape dawn '#f3ede1' Dawn.png &
landscape dusk '#0a1d2d' Dusk.png &

# The emblem keeps its transparent ground: 8-bit RGBA. optipng -nc keeps the
# colour type (zopflipng would turn a one-colour image into a palette).
rsvg-convert -w 512 -h 512 "$here/logo.svg" -o "$tmp/logo.png"
"$im" "$tmp/logo.png" -depth 8 -define png:color-type=6 "$tmp/logo-rgba.png"
optipng -quiet -o5 -nc -nb -strip all -out "$out/logo-alpha.png" -clobber "$tmp/logo-rgba.png"

# The icon on its tile, at every size the hicolor theme is asked for.
icons=$(dirname "$(dirname "$here")")/desktop/icons
cp "$here/icon.svg" "$icons/scalable.svg"
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w $size -h $size "$here/icon.svg" -o "$tmp/icon-$size.png"
  "$im" "$tmp/icon-$size.png" -depth 8 -define png:color-type=6 "$tmp/icon-$size-rgba.png"
  optipng -quiet -o5 -nc -nb -strip all -out "$icons/$size.png" -clobber "$tmp/icon-$size-rgba.png"
done
cp "$icons/128.png" "$out/icon.png"
wait

for f in Dawn.png Dusk.png logo-alpha.png icon.png; do
  identify -format "%f %wx%h %[channels] %[png:IHDR.color_type] %b\n" "$out/$f"
done
