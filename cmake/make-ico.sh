#!/bin/sh
# make-ico.sh OUT.ico IMAGE.png...: an icon file holding the PNG images as
# they are (32 bits per pixel each), the way Windows reads icons since Vista.
# Each image's size is read from its PNG header (square images up to 256 px).
set -eu
out=$1
shift
le16() { printf "\\$(printf '%03o' $(($1 & 255)))\\$(printf '%03o' $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
byte() { printf "\\$(printf '%03o' $(($1 & 255)))"; }
{
  le16 0; le16 1; le16 $#
  offset=$((6 + 16 * $#))
  for image in "$@"; do
    width=$(od -An -tu1 -j16 -N4 "$image" | awk '{print $3 * 256 + $4}')
    size=$(wc -c <"$image")
    byte $((width % 256)); byte $((width % 256)); byte 0; byte 0  # 256 is written as 0
    le16 1; le16 32; le32 "$size"; le32 "$offset"
    offset=$((offset + size))
  done
  cat "$@"
} >"$out"
