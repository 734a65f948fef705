#!/usr/bin/env bash
# pack-ico.sh OUT PNG...: an icon file holding each PNG as it stands, one
# image per size. PNG images inside an icon are read by every Windows since
# Vista and by Wine; the sizes come from each picture's own header.
set -euo pipefail
out=$1
shift
[[ $# -ge 1 && $# -le 255 ]] || { echo "pack-ico.sh: between 1 and 255 pictures" >&2; exit 2; }

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
be32at() {  # be32at FILE OFFSET
  local b
  read -r -a b < <(od -An -tu1 -j "$2" -N4 "$1")
  echo $(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))
}

tmp=$out.tmp
{
  le16 0; le16 1; le16 $#  # reserved, type 1 (icon), count
  offset=$((6 + 16 * $#))
  for png in "$@"; do
    [[ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" == 89504e470d0a1a0a ]] \
      || { echo "pack-ico.sh: $png is no PNG" >&2; exit 1; }
    w=$(be32at "$png" 16) h=$(be32at "$png" 20) size=$(stat -c %s "$png")
    [[ $w -ge 1 && $w -le 256 && $h -ge 1 && $h -le 256 ]] \
      || { echo "pack-ico.sh: $png is ${w}x${h}; an icon is at most 256x256" >&2; exit 1; }
    # Width and height as one byte each, 0 for 256; no palette; one plane
    # of 32 bits a pixel; the image's size and place in the file.
    printf "\\x$(printf %02x $((w & 255)))\\x$(printf %02x $((h & 255)))\\x00\\x00"
    le16 1; le16 32; le32 "$size"; le32 "$offset"
    offset=$((offset + size))
  done
  cat "$@"
} >"$tmp"
mv "$tmp" "$out"
