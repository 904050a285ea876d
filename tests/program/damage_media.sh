#!/usr/bin/env bash
# damage_media.sh PROGRAM_DIR SCRATCH_DIR FILE ACTION VALUE [run_program options...]
# Copies the program folder, damages one of its data files and runs the copy with run_program.sh.
#   truncate N   keep the first N bytes
#   cut N        drop the last N bytes
#   flip AT      invert the byte at offset AT
#   set32 AT:V   write the little-endian u32 V at offset AT
#   replace F    put the file F in its place
set -euo pipefail
program=$1 scratch=$2 file=$3 action=$4 value=$5
shift 5
[ -f "$program/$file" ] || exit 77
rm -rf "$scratch" && mkdir -p "$scratch"
cp -r "$program" "$scratch/source"
target="$scratch/source/$file"
case "$action" in
    truncate) truncate -s "$value" "$target" ;;
    cut) truncate -s "-$value" "$target" ;;
    flip)
        byte=$(od -An -tu1 -j "$value" -N1 "$target" | tr -d ' ')
        printf "$(printf '\\%03o' $((255 - byte)))" | dd of="$target" bs=1 seek="$value" conv=notrunc status=none ;;
    set32)
        at=${value%%:*} v=${value#*:}
        printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
            dd of="$target" bs=1 seek="$at" conv=notrunc status=none ;;
    replace) cp "$value" "$target" ;;
    *) echo "unknown damage $action" >&2; exit 2 ;;
esac
exec bash "$(dirname "$0")/run_program.sh" "$scratch/source" "$scratch/run" "$@"
