#!/usr/bin/env bash
# Installs what the tests need, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test, the real-window tests under Xvfb included.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
dr_install_packages test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DDR_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd build-test
ctest --output-on-failure -j"$(nproc)" --timeout 300
