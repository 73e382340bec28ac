#!/usr/bin/env bash
# Times the built plug-in against plate reverbs from Debian packages, as whole offline renders of the
# same 60 s stereo 48 kHz file in blocks of 512. Each reverb runs in its own host, paired with that
# host doing next to nothing (our host with --passthrough; lv2file with mda Image; sox with the
# LADSPA SDK's stereo amp), each run followed by its baseline, RUNS rounds over all entries after a
# warm-up; its cost is the median of the paired CPU-time differences. Prints a Markdown table:
# nanoseconds per stereo frame, realtime factor.
#   tools/bench_peers.sh [RUNS] [BUILD_DIR]     (installs the peers and sox when missing; as root or with sudo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-9}
build_dir=${2:-${BUILD_DIR:-$root/build-demo}}
host=$build_dir/tools/host/orvane_host
work=$(mktemp -d /dev/shm/orvane-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C LADSPA_PATH=${LADSPA_PATH:-/usr/lib/ladspa}

peer_packages=(sox lv2file ladspa-sdk mda-lv2 caps dpf-plugins-lv2 calf-plugins)
missing=()
for package in "${peer_packages[@]}"; do dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package"); done
if ((${#missing[@]})); then
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
[[ -x $host ]] || BUILD_DIR=$build_dir "$root/tools/demo.sh" --build-only

seconds=60 rate=48000 block=512
# Music-like load: 30 bursts of 0.5 s pink noise at -12 dBFS (fades of 10 and 50 ms), each followed by 1.5 s of
# silence, so every reverb also spends time on decaying tails. sox -R keeps the noise the same on every run.
input=$work/input.wav
sox -R -q -n -r $rate -c 2 -b 32 -e floating-point "$work/burst.wav" synth 0.5 pinknoise pinknoise vol -12dB \
    fade h 0.01 0.5 0.05 pad 0 1.5
sox -q $(printf '%s ' $(for ((i = 0; i < seconds / 2; ++i)); do echo "$work/burst.wav"; done)) "$input"
frames=$((seconds * rate))

ours="\"$host\" render --block $block --tail 0"
lv2="lv2file -b $block --ignore-clipping -i \"\$IN\" -o \"\$OUT\""
ladspa="sox -q --buffer $((block * 8)) \"\$IN\" \"\$OUT\" ladspa"

# name | what it is | command | its host's baseline (IN and OUT are set for each run)
entries=(
    "Orvane Plate, Classic Plate S, Warmth 0|plate tank + early reflections + wet-path stages|$ours --algorithm 'Classic Plate S' \"\$IN\" \"\$OUT\"|$ours --passthrough \"\$IN\" \"\$OUT\""
    "Orvane Plate, Classic Plate S, Warmth 50 %|the same with 2x oversampled saturation|$ours --algorithm 'Classic Plate S' --set colorWarmth=50 \"\$IN\" \"\$OUT\"|$ours --passthrough \"\$IN\" \"\$OUT\""
    "MVerb (dpf-plugins-lv2)|plate tank + early reflections|$lv2 -p decay:62 http://distrho.sf.net/plugins/MVerb|$lv2 http://drobilla.net/plugins/mda/Image"
    "Calf Reverb|figure-of-eight loop of modulated all-passes|$lv2 -p decay_time:0.85 http://calf.sourceforge.net/plugins/Reverb|$lv2 http://drobilla.net/plugins/mda/Image"
    "caps PlateX2|plate tank, modulated|$ladspa caps.so PlateX2 0.5 0.74 0.5 0.25|$ladspa amp.so amp_stereo 1"
)

cpu_seconds() { # command line: runs it once on the input, prints user + sys CPU seconds
    local times
    if ! times=$( { TIMEFORMAT='%3U %3S'; time IN=$input OUT=$work/out.wav bash -c "$1" >"$work/log" 2>&1; } 2>&1 ); then
        echo "failed: $1" >&2
        cat "$work/log" >&2
        return 1
    fi
    awk '{ printf "%.3f\n", $1 + $2 }' <<<"$times"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Round after round, every entry and then its baseline: a slow spell of the shared machine then touches all
# entries alike instead of one entry's runs.
for entry in "${entries[@]}"; do
    IFS='|' read -r _ _ command baseline <<<"$entry"
    cpu_seconds "$command" >/dev/null
    cpu_seconds "$baseline" >/dev/null
done
for ((round = 0; round < runs; ++round)); do
    for index in "${!entries[@]}"; do
        IFS='|' read -r _ _ command baseline <<<"${entries[$index]}"
        reverb=$(cpu_seconds "$command")
        plain=$(cpu_seconds "$baseline")
        awk -v a="$reverb" -v b="$plain" 'BEGIN { print a - b }' >>"$work/net-$index"
    done
done

echo "| reverb | what it is | ns per stereo frame | realtime factor |"
echo "|---|---|---|---|"
for index in "${!entries[@]}"; do
    IFS='|' read -r name what _ _ <<<"${entries[$index]}"
    net=$(median <"$work/net-$index")
    awk -v name="$name" -v what="$what" -v net="$net" -v frames=$frames -v seconds=$seconds \
        'BEGIN { printf "| %s | %s | %.1f | %.0f |\n", name, what, net / frames * 1e9, seconds / net }'
done
