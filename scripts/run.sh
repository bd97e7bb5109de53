#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
exec "${HL_BUILD_DIR:-$root/build}/src/gui/QuorvaneProject" "$@"
