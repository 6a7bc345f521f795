#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer and the address and undefined-behaviour
# sanitizers, makes seed inputs, and runs each target in turn.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    (default 60 seconds each, every target)
#
# Build only:  cmake --preset fuzz && cmake --build --preset fuzz
# Seeds come from the shared picture corpus (read in place, when it is there), the small
# benchmark pictures and the built video driver of the normal build (build/, when made),
# and small files made here; nothing is written into the source tree. Each target is given
# its format's dictionary, fuzz/dictionaries/<target>.dict.
# The targets of machine code (cpu, driver) confine themselves to a read-only view of the
# file systems in which only their folder and the work folder are writable.
# One fuzzing process at a time, which carries on after a finding; crashes, hangs (over
# 2 s an input) and sanitizer reports are left in
# build-fuzz/fuzz-work/artifacts/<target>/; minimise one with
#   build-fuzz/fuzz/fuzz_<target> -minimize_crash=1 -runs=20000 <file>
# and keep it under fuzz/regressions/<target>/ so that test_fuzz_replay runs it for ever after.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-"gif tiff pcx text option_line config_file slideshow deweave pages cpu driver"}
build=${LUMORA_FUZZ_BUILD:-build-fuzz}
corpus_dir=${LUMORA_SHARED_DIR:-../shared}/corpus
normal_build=${LUMORA_BUILD:-build}
# Absolute: a target makes its own folder the current directory.
work=$(pwd)/$build/fuzz-work

# The "fuzz" preset of CMakePresets.json, in $build, with $CXX when it is set.
cmake --preset fuzz -B "$build" -DCMAKE_CXX_COMPILER="${CXX:-clang++}" -Wno-dev >/dev/null
fuzz_targets=""
for t in $targets; do fuzz_targets="$fuzz_targets fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$build" --target $fuzz_targets -j2

# Seeds: copies of corpus files of at most 64 KB, and generated ones.
seed_pictures() {  # target, extensions...
    dir=$work/seeds/$1
    shift
    mkdir -p "$dir"
    if [ -d "$corpus_dir" ]; then
        for ext in "$@"; do
            find "$corpus_dir" -type f -iname "*.$ext" -size -64k -exec cp {} "$dir"/ \;
        done
    fi
    if [ -d "$normal_build/perf/fixtures" ]; then
        for ext in "$@"; do
            find "$normal_build/perf/fixtures" -type f -iname "*.$ext" -size -64k -exec cp {} "$dir"/ \;
        done
    fi
}
make_seeds() {
    rm -rf "$work/seeds"
    seed_pictures gif gif
    seed_pictures deweave gif
    seed_pictures tiff tif tiff
    seed_pictures pcx pcx
    mkdir -p "$work/seeds/text" "$work/seeds/option_line" "$work/seeds/config_file" "$work/seeds/slideshow" \
        "$work/seeds/pages" "$work/seeds/cpu" "$work/seeds/driver"
    if command -v convert >/dev/null; then
        g=$work/seeds/gif
        convert -size 24x16 gradient:red-blue -colors 16 "$g/im-grad.gif"
        convert -size 24x16 gradient:red-blue -colors 16 -interlace GIF "$g/im-interlaced.gif"
        convert -size 40x30 plasma:fractal -colors 256 -interlace GIF -comment "made here" "$g/im-plasma.gif"
        convert -size 8x8 xc:red -size 8x8 xc:blue -set delay 5 -dispose Background "$g/im-anim.gif"
        convert -size 5x3 xc:white -monochrome "$g/im-mono.gif"
        cp "$g"/im-*.gif "$work/seeds/deweave/"
        t=$work/seeds/tiff
        for c in None RLE Group4 Fax; do
            convert -size 33x9 pattern:checkerboard -monochrome -compress $c "$t/im-mono-$c.tif"
        done
        convert -size 20x10 gradient: -colorspace Gray -depth 8 -compress None "$t/im-grey.tif"
        convert -size 20x10 gradient: -colorspace Gray -depth 4 -compress RLE "$t/im-grey4.tif"
        convert -size 20x10 gradient:red-green -colors 16 -type Palette -compress None "$t/im-palette.tif"
        convert -size 20x10 gradient:red-green -depth 8 -compress None "$t/im-rgb.tif"
        convert -size 12x6 xc:red -size 12x6 xc:blue -compress None "$t/im-two.tif"
        p=$work/seeds/pcx
        convert -size 21x7 gradient:red-blue -colors 256 -type Palette "$p/im-256.pcx"
        convert -size 21x7 gradient:red-blue -colors 16 -type Palette "$p/im-16.pcx"
        convert -size 21x7 pattern:checkerboard -monochrome "$p/im-mono.pcx"
        convert -size 21x7 gradient:red-blue -type TrueColor "$p/im-rgb.pcx"
    fi
    x=$work/seeds/text
    printf 'one\ntwo\r\nthree\tfour\n\n\tlast' >"$x/lines.txt"
    printf 'a\rb\032after end\n' >"$x/ctrl.txt"
    awk 'BEGIN { for (i = 0; i < 300; ++i) printf "Line %04d %s\n", i, substr("..........", 1, i % 11) }' >"$x/long.txt"
    [ -f "$corpus_dir/MANIFEST.md" ] && cp "$corpus_dir/MANIFEST.md" "$x/"
    o=$work/seeds/option_line
    printf -- '-b120 -fd5 -wcy PIC.GIF\n' >"$o/words"
    printf -- '-kd30 -kpa"hello" -md3 -me4 -ma5 -m12\n-s -dm*.GIF -q\n' >"$o/keys"
    printf -- '-v2 -t5 -z150 -p25 -ix -iy -u3 -e -c -r\n' >"$o/numbers"
    c=$work/seeds/config_file
    printf -- '-b120\r\n-fd5\r\n-pdLPT2:\r\n-vdvesa\r\n-kpa"hello"\r\n' >"$c/saved"
    printf -- '-z150\n  -p25  \n-unknown\n\n-q\n' >"$c/mixed"
    g=$work/seeds/pages
    printf 'Hello\r\n\033@\033*\004\003\000\377\201\377\014' >"$g/epson"
    printf '\033:\033K\002\000\252\125\r\n\014' >"$g/ibm"
    printf '\033E\033*t75R\033*r1A\033*b2W\360\017\033*rB\014' >"$g/laserjet"
    printf '\003\177\001\003\016\003\002text\r\n' >"$g/okidata"
    d=$work/seeds/driver
    if [ -f "$normal_build/DVESA.VDR" ]; then
        cp "$normal_build/DVESA.VDR" "$d/"
        cp "$normal_build/DVESA.VDR" "$work/seeds/cpu/"
    fi
    # INT 21h function 30h, then a far return; a string move; an endless loop.
    printf '\000\060\000\000\000\000\000\000\000\000\000\000\000\000\000\200\000\200\002\000\315\041\313' >"$work/seeds/cpu/dos"
    printf '\000\000\000\000\010\000\000\000\000\000\000\000\000\000\000\200\000\240\002\000\363\244\313' >"$work/seeds/cpu/movs"
    printf '\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\002\000\353\376' >"$work/seeds/cpu/loop"
    s=$work/seeds/slideshow
    printf -- '; a script\n::top\n-t1 S.SS\n-mm5 A message\n:g top\n' >"$s/loop"
    printf -- '-b80\nS.SS ; shown as text\r\n::end\n-q\n' >"$s/plain"
}
make_seeds

status=0
for t in $targets; do
    mkdir -p "$work/corpus/$t" "$work/artifacts/$t" "$work/tmp"
    dict=$(pwd)/fuzz/dictionaries/$t.dict
    dict_option=""
    [ -f "$dict" ] && dict_option="-dict=$dict"
    # Inputs of a few kilobytes reach every part of a format; longer ones only take longer.
    case $t in
        text) max_len=8192 ;;
        gif | tiff | pcx | deweave) max_len=16384 ;;
        *) max_len=65536 ;;
    esac
    echo "== fuzz_$t for $seconds s"
    # shellcheck disable=SC2086
    LUMORA_FUZZ_WORK=$work TMPDIR=$work/tmp "$(pwd)/$build/fuzz/fuzz_$t" "$work/corpus/$t" "$work/seeds/$t" $dict_option \
        -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -max_len=$max_len \
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -close_fd_mask=1 \
        -artifact_prefix="$work/artifacts/$t/" || status=1
done
exit $status
