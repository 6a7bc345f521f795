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
  # The browser, then each file in turn with a look at it, then quit. The browser drops keys
  # typed ahead of its screen, so each key comes after a pause, as a person's would.
  keys='{wait 5}{snap snapshots/browser}'
  for n in 1 2 3 4 5 7 8; do
    keys+="{wait 5}$n{wait 5}{Enter}{wait 30}{snap snapshots/file$n}{wait 5}{Esc}"
  done
  keys+='{wait 5}q'
  "$lumora" --display=none --keys="$keys" "$@"
  echo "Snapshots written to $PWD/snapshots:"
  ls snapshots
fi
