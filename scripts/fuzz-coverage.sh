#!/bin/sh
# Line coverage of the readers and decoders from the fuzz corpora: builds the fuzz targets
# with clang's source-based coverage (no sanitizers) in build-fuzz-coverage, runs every
# input of each target's corpus once, and prints llvm-cov's report of src/readers, src/lzw
# and src/deweave.
#
#   scripts/fuzz-coverage.sh [TARGET...]    (default: gif tiff pcx text deweave)
#
# The corpora are those scripts/fuzz.sh keeps (build-fuzz/fuzz-work/corpus/<target>) with
# its seeds (build-fuzz/fuzz-work/seeds/<target>), and the regression inputs.
# Per-file line figures: build-fuzz-coverage/coverage/report.txt.
set -eu
cd "$(dirname "$0")/.."
targets=${*:-"gif tiff pcx text deweave"}
build=${LUMORA_COVERAGE_BUILD:-build-fuzz-coverage}
fuzz_work=$(pwd)/${LUMORA_FUZZ_BUILD:-build-fuzz}/fuzz-work
out=$(pwd)/$build/coverage
llvm_profdata=${LLVM_PROFDATA:-llvm-profdata}
llvm_cov=${LLVM_COV:-llvm-cov}

cmake --preset fuzz -B "$build" -DCMAKE_CXX_COMPILER="${CXX:-clang++}" -DLUMORA_FUZZ_COVERAGE=ON -Wno-dev >/dev/null
fuzz_targets=""
for t in $targets; do fuzz_targets="$fuzz_targets fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$build" --target $fuzz_targets -j2

rm -rf "$out"
mkdir -p "$out/raw" "$out/tmp"
objects=""
for t in $targets; do
    dirs=""
    for d in "$fuzz_work/corpus/$t" "$fuzz_work/seeds/$t" "$(pwd)/fuzz/regressions/$t"; do
        [ -d "$d" ] && [ -n "$(ls -A "$d")" ] && dirs="$dirs $d"
    done
    [ -z "$dirs" ] && { echo "no inputs for $t"; continue; }
    echo "== $t"
    # Absolute: a target makes its own folder the current directory. %m merges the
    # profiles of the process's runs as they are written.
    # shellcheck disable=SC2086
    LLVM_PROFILE_FILE="$out/raw/$t-%m.profraw" LUMORA_FUZZ_WORK="$out" TMPDIR="$out/tmp" \
        "$(pwd)/$build/fuzz/fuzz_$t" -runs=0 -timeout=20 -rss_limit_mb=4096 -close_fd_mask=3 $dirs || true
    objects="$objects -object=$(pwd)/$build/fuzz/fuzz_$t"
done
"$llvm_profdata" merge -sparse "$out"/raw/*.profraw -o "$out/all.profdata"
first=$(echo "$objects" | awk '{sub("-object=", "", $1); print $1}')
rest=$(echo "$objects" | cut -d' ' -f3-)
# Every file but those of the readers and decoders is left out of the report.
# shellcheck disable=SC2086
"$llvm_cov" report "$first" $rest -instr-profile="$out/all.profdata" \
    -ignore-filename-regex='(/src/(pc|host|console|settings|support|video|viewer|run|print)/|/tests/|/fuzz/|/usr/)' |
    tee "$out/report.txt"
