#!/usr/bin/env bash
# Makes Lumora's sample pictures into DIR (default build/samples): all drawn here from
# ImageMagick's generators with fixed seeds, so every run gives the same files.
set -euo pipefail
dir=${1:-build/samples}
mkdir -p "$dir"
cd "$dir"
im=/usr/bin/convert
[ -x "$im" ] || im=convert

$im -size 320x200 -seed 11 plasma:orange-navy -colors 256 SUNSET.GIF
$im -size 640x480 -seed 5 plasma:green-yellow -blur 0x2 -colors 16 MEADOW.GIF
$im -size 640x400 radial-gradient:white-purple \
    \( -size 640x400 xc:none -fill none -stroke gold -strokewidth 6 \
       -draw "circle 320,200 320,40" -draw "circle 320,200 320,100" -draw "circle 320,200 320,160" \) \
    -composite -colors 64 -interlace GIF RINGS.GIF
$im -size 1728x1100 xc:white -font Courier-Bold -pointsize 56 -fill black \
    -annotate +120+200 "LUMORA SAMPLE FAX" \
    -pointsize 36 -annotate +120+320 "A page in CCITT Group 4, as a fax machine sends it." \
    -annotate +120+380 "Zoom with + and -, pan with the arrow keys." \
    -stroke black -strokewidth 4 -fill none -draw "rectangle 100,100 1628,1000" \
    -monochrome -compress Group4 FAX.TIF
$im -size 400x300 gradient:red-blue -swirl 180 -colors 256 SWIRL.PCX
$im -size 256x192 -seed 2 plasma:grey50-grey50 -colorspace Gray -depth 8 -compress RLE CLOUDS.TIF
cat > README.TXT <<'TEXT'
Lumora sample pictures
======================

SUNSET.GIF   320x200, 256 colours
MEADOW.GIF   640x480, 16 colours
RINGS.GIF    640x400, interlaced
FAX.TIF      1728x1100 fax page, CCITT Group 4
CLOUDS.TIF   256x192 greyscale, PackBits
SWIRL.PCX    400x300, 256 colours

Keys in the viewer: h help, + and - zoom, arrows pan, Esc back.
A picture stays up 20 seconds unless a key is pressed (option -t43200: no limit).
TEXT
printf '%s\n' "-rn" "; Lumora sample slideshow" "SUNSET.GIF" "MEADOW.GIF" "RINGS.GIF" "FAX.TIF" "CLOUDS.TIF" "SWIRL.PCX" > SHOW.LST
