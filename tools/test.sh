#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

"$root/tools/build.sh"
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$(nproc)"
