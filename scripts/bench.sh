#!/usr/bin/env bash
# Every speed figure in one run: builds the benchmarks, makes the large pictures, runs each
# benchmark against its reference library or tool, and prints one table of ratios (above 1:
# Lumora is faster), the peak memory of a whole run on the photograph, and the time to show
# a picture with the real clock against the virtual one. Run it on a quiet machine.
#   bash scripts/bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh "$build" -DLUMORA_BENCH=ON
fixtures=$(bash scripts/perf-fixtures.sh "$build/perf")
export LUMORA_PERF_DIR=$fixtures
log=$build/bench-log
mkdir -p "$log"

echo "== benchmarks (logs in $log)" >&2
"$build/bench/gif_bench" --benchmark_repetitions=3 >"$log/gif.txt" 2>&1
"$build/bench/tiff_bench" --benchmark_repetitions=3 >"$log/tiff.txt" 2>&1
"$build/bench/pcx_bench" --benchmark_repetitions=3 >"$log/pcx.txt" 2>&1
"$build/bench/deweave_bench" >"$log/deweave.txt" 2>&1
for extra in preload_bench driver_bench; do
  if [[ -x $build/bench/$extra ]]; then
    "$build/bench/$extra" --benchmark_repetitions=3 >"$log/$extra.txt" 2>&1
  fi
done

# A whole run of lumora, headless, showing FILE for one second (-t1) with the given clock.
# Prints elapsed seconds and peak resident kilobytes.
show_once() {
  local clock=$1 file=$2 dir
  dir=$(mktemp -d)
  cp "$fixtures/$file" "$dir/PIC.${file##*.}"
  (cd "$dir" && /usr/bin/time -f '%e %M' -o "$dir/time.txt" \
     "$build/lumora" --display=none --clock="$clock" -s4 -t1 "PIC.${file##*.}" >/dev/null 2>&1 || true)
  cat "$dir/time.txt"
  rm -rf "$dir"
}

echo
echo "| what | figure |"
echo "|---|---|"
grep -h -A60 '^speed-up over' "$log/gif.txt" "$log/tiff.txt" "$log/pcx.txt" | grep -v '^--' |
  awk '/^speed-up over/ { head = $0; print "| " head " | |"; next }
       NF == 3 { printf "| %s %s | %sx |\n", $1, $2, $3 }'
grep -h 'gifsicle' "$log/deweave.txt" | sed -e 's/^/| deweave /' -e 's/$/ | |/'
for extra in preload_bench driver_bench; do
  # A benchmark without a ratio line adds nothing (and must not end the script).
  [[ -f $log/$extra.txt ]] || continue
  grep -h -A60 '^speed-up\|^ratio\|^driver path' "$log/$extra.txt" | grep -v '^\s*$' |
    sed -e 's/^/| /' -e 's/$/ | |/' || true
done
for file in photo-256.gif fax-g4.tif; do
  [[ -f $fixtures/$file ]] || continue
  read -r virtual_s virtual_kb < <(show_once virtual "$file")
  read -r real_s real_kb < <(show_once real "$file")
  echo "| $file shown fitted (-s4) for 1 s, virtual clock: elapsed | ${virtual_s} s, peak ${virtual_kb} KB |"
  echo "| $file shown fitted (-s4) for 1 s, real clock: elapsed (1 s of it is the timeout) | ${real_s} s, peak ${real_kb} KB |"
done
