#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
dr_install_packages play
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DDR_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
exec ./build-release/driprescue
