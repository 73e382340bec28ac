#!/usr/bin/env bash
# Renders the built-in demo signal through the built VST3 for every algorithm at 44.1, 48 and 96 kHz,
# plus a few settings that drive every wet-path stage, into OUTDIR (one WAV per case). Compare two
# such folders byte for byte (cmp, or `diff -r`) to prove that a change keeps the sound.
#   tools/render_all.sh OUTDIR [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: render_all.sh OUTDIR [BUILD_DIR]}
build_dir=${2:-$root/build}
host=$build_dir/tools/host/orvane_host
mkdir -p "$out"

# Settings beyond the presets: every stage of the wet path working, and small and odd blocks.
variants=(
    "stages|--set colorWarmth=50 --set colorAir=60 --set focusStrength=60 --set eqLoCut=300 --set eqHiCut=6000 --set inLoCut=120 --set inHiCut=9000"
    "gains|--set inputGain=6 --set outputGain=-6 --set mix=35 --set width=60 --set preDelay=120"
    "smallblocks|--block 37 --set colorWarmth=20 --set decay=9 --set roomSize=100"
)

cases() {
    for rate in 44100 48000 96000; do
        for algorithm in $(seq 0 26); do
            echo "algo$(printf %02d "$algorithm")-$rate|--rate $rate --algorithm-index $algorithm"
        done
        for variant in "${variants[@]}"; do
            echo "${variant%%|*}-$rate|--rate $rate --algorithm-index 4 ${variant#*|}"
        done
    done
}

render_case() { # "name|arguments"
    local name=${1%%|*} arguments=${1#*|}
    # shellcheck disable=SC2086
    "$host" render $arguments "$out/$name.wav" >/dev/null
}
export -f render_case
export host out
cases | xargs -P "$(nproc)" -I{} bash -c 'render_case "$1"' _ {}
echo "$(find "$out" -name '*.wav' | wc -l) renders in $out"
