#!/usr/bin/env bash
# Everything from a fresh machine: packages, the build, every test, then every test again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
bash scripts/build.sh build -DLUMORA_TESTS=ON -DLUMORA_WERROR=ON -DLUMORA_BENCH=ON
(cd build && ctest --output-on-failure -j "$jobs")
bash scripts/build.sh build-sanitize -DLUMORA_TESTS=ON -DLUMORA_WERROR=ON -DLUMORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
