#!/usr/bin/env bash
# Regenerates the README's pictures of the editor pages (docs/editor/*.png) with the headless
# host's snapshot command. Builds the host first when it is missing.
#   tools/snapshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-${BUILD_DIR:-$root/build-demo}}
host=$build_dir/tools/host/orvane_host

[[ -x $host ]] || BUILD_DIR=$build_dir "$root/tools/demo.sh" --build-only
mkdir -p "$root/docs/editor"
"$host" snapshot "$root/docs/editor"
