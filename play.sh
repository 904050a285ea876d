#!/usr/bin/env bash
# Builds the game and starts it on the generated sample data; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zv_install_missing
cmake --preset release >/dev/null
cmake --build --preset release --target zorvane sample_data
exec build/release/ZorVane/zorvane "$@"
