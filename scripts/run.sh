#!/usr/bin/env bash
# Everything from a fresh machine: packages, the build, the sample pictures, then lumora
# in the samples folder: in a window where a display exists, else in this terminal, else
# headless with snapshots of what it shows written to build/samples/snapshots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DLUMORA_TESTS=OFF
bash scripts/make-samples.sh build/samples >/dev/null
lumora=$PWD/build/lumora
cd build/samples
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$lumora" --display=window "$@"
elif [ -t 0 ] && [ -t 1 ]; then
  exec "$lumora" --display=terminal "$@"
else
  mkdir -p snapshots
  # The browser, then each picture in turn with a look at it, then back out and quit.
  keys='{snap snapshots/browser}{Enter}{wait 20}{snap snapshots/sunset}{Esc}'
  keys+='{Down}{Enter}{wait 20}{snap snapshots/meadow}{Esc}'
  keys+='{Down}{Enter}{wait 20}{snap snapshots/rings}{Esc}q'
  "$lumora" --display=none --keys="$keys" "$@"
  echo "Snapshots written to $PWD/snapshots:"
  ls snapshots
fi
