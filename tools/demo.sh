#!/usr/bin/env bash
# Builds the plug-in and the headless host (no tests, no benchmarks, so it installs only what they
# need) and renders the built-in demo signal through the built VST3.
#   tools/demo.sh [--build-only]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build-demo}

"$root/tools/install_deps.sh" demo
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DORVANE_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" -j "$(nproc)" --target orvane_host
[[ ${1:-} == --build-only ]] && exit 0
"$build_dir/tools/host/orvane_host" render "$root/out/demo.wav"
