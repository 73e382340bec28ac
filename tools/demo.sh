#!/usr/bin/env bash
# Builds everything and renders the built-in demo signal through the built plug-in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

"$root/tools/build.sh"
"$build_dir/tools/host/orvane_host" render "$root/out/demo.wav"
