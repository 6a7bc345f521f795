#!/usr/bin/env bash
# Generates every large benchmark picture (GIF, TIFF, PCX) into DIR/fixtures, DIR defaulting to build/perf.
# Nothing is written into the repository's sources. A second run keeps fixtures that are still complete.
# The benchmarks read them from $LUMORA_PERF_DIR (the fixtures folder printed at the end), for example:
#   bash scripts/perf-fixtures.sh && LUMORA_PERF_DIR=build/perf/fixtures build/bench/deweave_bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/perf}
shared=${LUMORA_SHARED_DIR:-$root/../shared}
gen=$shared/perf-fixtures/gen-fixtures.sh
if [[ ! -f $gen ]]; then
    echo "perf-fixtures: $gen not found (set LUMORA_SHARED_DIR)" >&2
    exit 1
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [[ -f $out/fixtures/MANIFEST.md5 ]] && (cd "$out/fixtures" && md5sum --quiet -c MANIFEST.md5 >/dev/null 2>&1); then
    echo "perf-fixtures: $out/fixtures is complete" >&2
else
    bash "$gen" "$out" >&2
fi
echo "$out/fixtures"
