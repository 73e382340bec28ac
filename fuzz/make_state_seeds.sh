#!/usr/bin/env bash
# Writes the state fuzzer's seed corpus: blocks saved by the built plug-in, and the malformed blocks
# a host or a damaged project file may hand back.
# Usage: fuzz/make_state_seeds.sh [path to the built reliability_tests]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tests=${1:-$root/build/tests/reliability/reliability_tests}
out=$root/fuzz/corpus/state
mkdir -p "$out"

le32() { # a 32-bit little-endian integer as raw bytes
    local v=$(($1 & 0xffffffff))
    printf "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $((v >> 8 & 255)))\\x$(printf %02x $((v >> 16 & 255)))\\x$(printf %02x $((v >> 24 & 255)))"
}

magic=$((0x21324356))

block() { # name, XML text, [length field]: the wrapping a saved state has, with the zero byte
    local name=$1 xml=$2
    local length=${3:-${#xml}}
    { le32 $magic; le32 "$length"; printf '%s\0' "$xml"; } >"$out/$name"
}

params() { # the children, each "id=value" (value "-" for none)
    local children=""
    for pair in "$@"; do
        local id=${pair%%=*} value=${pair#*=}
        if [[ $value == - ]]; then
            children+="<PARAM id=\"$id\"/>"
        else
            children+="<PARAM id=\"$id\" value=\"$value\"/>"
        fi
    done
    printf '%s' "$children"
}

declaration='<?xml version="1.0" encoding="UTF-8"?> '

# Saved by the plug-in itself: the reliability tests compare these with what it saves today, and
# write them afresh when asked to.
if [[ -x $tests ]]; then
    ORVANE_REFRESH_SAVED_STATE_SEEDS=1 "$tests" --gtest_filter='FuzzCorpus.SavedStateSeeds*' >/dev/null
else
    echo "no test program at $tests: saved states not refreshed" >&2
fi

# Too short to hold the header.
header=$({ le32 $magic; le32 64; } | od -An -tx1 | tr -d ' \n')
for size in 0 1 2 3 4 5 6 7 8; do
    printf "$(sed -E 's/(..)/\\x\1/g' <<<"${header:0:$((size * 2))}")" >"$out/short-$size"
done

good="${declaration}<PARAMS>$(params decay=3.2 mix=40 verbAlgo=5)</PARAMS>"
{ le32 $((0x21324357)); le32 ${#good}; printf '%s\0' "$good"; } >"$out/wrong-magic"
block length-zero "$good" 0
block length-negative "$good" -1
block length-top-bit "$good" $((0x80000000))
block length-too-long "$good" $((0x7fffffff))
block length-short "$good" 40
block not-xml "this is not XML < > &"
block truncated-xml "${declaration}<PARAMS><PARAM id=\"decay\" value=\"3"
block other-root "${declaration}<SOMETHING>$(params decay=4 width=10)</SOMETHING>"
block no-value "${declaration}<PARAMS>$(params decay=- mix=-)</PARAMS>"
block no-id "${declaration}<PARAMS><PARAM value=\"3\"/><PARAM/><OTHER id=\"mix\" value=\"20\"/></PARAMS>"
block duplicates "${declaration}<PARAMS>$(params decay=2 decay=9 verbAlgo=3 verbAlgo=20)</PARAMS>"
block out-of-range "${declaration}<PARAMS>$(params decay=1000 mix=-50 verbAlgo=99 pageNum=-3 inHiCut=1e30 dcCut=-1e30)</PARAMS>"
block algorithm-between "${declaration}<PARAMS>$(params verbAlgo=5.7 decay=2.5)</PARAMS>"
block non-finite "${declaration}<PARAMS>$(params mix=nan decay=inf verbAlgo=nan inputGain=-inf eqHiCut=NaN width=1e999)</PARAMS>"
block not-numbers "${declaration}<PARAMS>$(params mix=loud decay= verbAlgo=0x10 width=12abc)</PARAMS>"
block unknown-ids "${declaration}<PARAMS>$(params volume=3 DECAY=2 decay\ =1)</PARAMS>"
block nested "${declaration}<PARAMS><PARAM id=\"decay\" value=\"2\"><PARAM id=\"mix\" value=\"10\"/></PARAM></PARAMS>"

# Text beyond the flat shape the plug-in writes, which a restore refuses before JUCE's reader sees it:
# a DTD and its entities, CDATA, references no DTD-less reader knows, and each limit passed by one.
block entity-self-reference "${declaration}<!DOCTYPE PARAMS [<!ENTITY a \"x&a;\">]><PARAMS>$(params 'mix=&a;')</PARAMS>"
block entity-processing-instruction \
    "${declaration}<!DOCTYPE PARAMS [<!ELEMENT S ANY> <!ENTITY e \"<S><&#63;?>x</S>\">]><PARAMS>&e;$(params mix=20)</PARAMS>"
laughs='<!ENTITY l0 "lol">'
for level in 1 2 3 4 5 6 7 8 9; do
    laughs+="<!ENTITY l$level \"$(printf "&l$((level - 1));%.0s" {1..10})\">"
done
block billion-laughs "${declaration}<!DOCTYPE PARAMS [$laughs]><PARAMS>$(params 'mix=&l9;')</PARAMS>"
block cdata "${declaration}<PARAMS><![CDATA[x]]>$(params mix=20)</PARAMS>"
block unknown-entity "${declaration}<PARAMS>$(params 'mix=&twenty;')</PARAMS>"
block reference-to-surrogate "${declaration}<PARAMS>$(params mix=20 'decay=&#xd800;')</PARAMS>"
block nested-too-deep "${declaration}<PARAMS>$(params mix=20)$(printf '<a>%.0s' {1..16})$(printf '</a>%.0s' {1..16})</PARAMS>"
extra=$(for i in $(seq 0 62); do printf ' n%d="1"' "$i"; done)
block attributes-too-many "${declaration}<PARAMS><PARAM id=\"mix\" value=\"20\"$extra/></PARAMS>"
block elements-too-many "${declaration}<PARAMS>$(params mix=20)$(printf '<a/>%.0s' $(seq 1 4095))</PARAMS>"
block base64-attribute "${declaration}<PARAMS>$(params mix=20)<PARAM id=\"decay\" base64:value=\"-1.\"/></PARAMS>"
block name-too-long "${declaration}<PARAMS>$(params mix=20)<$(printf 'a%.0s' {1..257})/></PARAMS>"
block value-too-long "${declaration}<PARAMS>$(params mix=20 "decay=2e$(printf '9%.0s' {1..255})")</PARAMS>"

# Blocks a restore takes but whose save, with the children and values the restore adds, it would
# not: children and attributes up to the limits beside one parameter.
block children-past-the-save "${declaration}<PARAMS>$(params mix=20)$(printf '<a/>%.0s' $(seq 1 4094))</PARAMS>"
full_child="<a$(for i in $(seq 0 63); do printf ' n%d="1"' "$i"; done)/>"
block attributes-past-the-save "${declaration}<PARAMS>$(params mix=20)$(printf "$full_child%.0s" $(seq 1 127))</PARAMS>"

# A block whose save JUCE writes longer than the block holds it: every parameter's value followed by
# characters written as references, and unknown children up to the edge of what a restore reckons
# that save at (each parameter's value in 32 bytes). Then the most distinct names a restore takes,
# and one more.
export LC_ALL=C
params_tags="<PARAMS></PARAMS>"
ids=(colorAir colorWarmth dampingHiFreq dampingHiMult dampingLoFreq dampingLoMult dcCut decay diffusion earlyLvl
     earlySend eqHiCut eqLoCut focusRecovery focusStrength inDamp inHiCut inLoCut inputGain lateLvl mix modDepth
     modRate outDamp outputGain pageNum preDelay roomSize spinDiff spinLim tankDamp verbAlgo wander width)
tails=('"' '>' $'\t' $'\xc3\xa9' $'\xf0\x9f\x8e\xb5')
expanding="" reckoned_beyond=0
for index in "${!ids[@]}"; do
    tail=${tails[index % ${#tails[@]}]} value=0 quote='"'
    [[ $tail == '"' ]] && quote="'"
    while ((${#value} + ${#tail} < 32)); do value+=$tail; done
    expanding+="<PARAM id=\"${ids[index]}\" value=$quote$value$quote/>"
    reckoned_beyond=$((reckoned_beyond + 32 - ${#value}))
done
edge=$(((1 << 20) - reckoned_beyond - ${#declaration} - ${#params_tags}))
full_child="<a$(for i in $(seq 0 63); do printf ' n%d="%s"' "$i" "$(printf 'x%.0s' {1..256})"; done)/>"
while ((${#expanding} + ${#full_child} <= edge)); do expanding+=$full_child; done
while ((edge - ${#expanding} > 9)); do
    room=$((edge - ${#expanding} - 9))
    expanding+="<b v=\"$(printf 'y%.0s' $(seq 1 $((room < 256 ? room : 256))))\"/>"
done
block expanding-values-at-the-edge "${declaration}<PARAMS>$expanding</PARAMS>"

block names-at-the-limit "${declaration}<PARAMS>$(params mix=20)$(for i in $(seq 0 123); do printf '<e%d/>' "$i"; done)</PARAMS>"
block names-past-the-limit "${declaration}<PARAMS>$(params mix=20)$(for i in $(seq 0 124); do printf '<e%d/>' "$i"; done)</PARAMS>"
