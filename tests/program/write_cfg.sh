#!/usr/bin/env bash
# write_cfg.sh VOLUME FILE [WORD=VALUE ...]: a ZorVane.cfg with the given sound volume, the settings words
# named after it (1-19) set to their values, and every other setting at its default.
set -eu
le32() { local v=$(( $1 & 0xFFFFFFFF )); printf "\\$(printf %03o $((v & 255)))\\$(printf %03o $(((v >> 8) & 255)))\\$(printf %03o $(((v >> 16) & 255)))\\$(printf %03o $(((v >> 24) & 255)))"; }
words=("$1" 0 2 2 2 0 1 0 0 1 1 1 0 2 0 0 5 6 7 -1)
file=$2
shift 2
for setting in "$@"; do
    word=${setting%%=*}
    if ! [[ "$word" =~ ^[0-9]+$ ]] || [ "$word" -lt 1 ] || [ "$word" -gt 19 ]; then
        echo "write_cfg.sh: no settings word $word" >&2
        exit 2
    fi
    words[word]=${setting#*=}
done
{
    le32 0xA173B7C3
    for v in "${words[@]}"; do
        le32 "$v"
    done
} >"$file"
