#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build="${HL_BUILD_DIR:-$root/build}"
program="$build/src/gui/QuorvaneProject"
# Without a file to open, the program starts on a copy of the road template,
# so that every view has a real plan to show; the copy is the user's to edit.
if [ "$#" -eq 0 ]; then
  sample="$build/Road sample.xml"
  if [ ! -f "$sample" ]; then
    cp "$build/src/gui/data/en/Road.xml" "$sample"
  fi
  set -- --nodialog "$sample"
fi
# Without a display (a server, a container) the window opens on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run --auto-servernum "$program" "$@"
fi
exec "$program" "$@"
