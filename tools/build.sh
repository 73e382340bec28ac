#!/usr/bin/env bash
# Configures and builds the plug-in, the host, the tests and the benchmarks in Release.
# Extra arguments go to CMake's configure step, e.g. -DORVANE_WARNINGS_AS_ERRORS=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

"$root/tools/install_deps.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build_dir" -j "$(nproc)"
