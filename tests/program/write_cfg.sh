#!/usr/bin/env bash
# write_cfg.sh VOLUME FILE: a ZorVane.cfg with the given sound volume and every other setting at its default.
set -eu
le32() { local v=$(( $1 & 0xFFFFFFFF )); printf "\\$(printf %03o $((v & 255)))\\$(printf %03o $(((v >> 8) & 255)))\\$(printf %03o $(((v >> 16) & 255)))\\$(printf %03o $(((v >> 24) & 255)))"; }
{
    le32 0xA173B7C3
    for v in "$1" 0 2 2 2 0 1 0 0 1 1 1 0 2 0 0 5 6 7 -1; do
        le32 "$v"
    done
} >"$2"
