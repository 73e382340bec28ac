#!/usr/bin/env bash
# Builds everything and runs the whole test suite, four ways:
#   1. the Release build and every test (ctest);
#   2. the test programs under AddressSanitizer + UndefinedBehaviorSanitizer;
#   3. the concurrency tests under ThreadSanitizer;
#   4. both fuzzers for a bounded time, with AddressSanitizer + UndefinedBehaviorSanitizer.
# Every sanitizer report stops its program. Ends with one line per leg and exits non-zero when any failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
asan_dir=$root/build-asan
tsan_dir=$root/build-tsan
fuzz_dir=$root/build-fuzz
fuzz_seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:abort_on_error=1:second_deadlock_stack=1

# Test programs the sanitizer legs build, where the tree has them. reliability_tests holds the
# hostile-host test in-process and replays the fuzz corpus.
sanitized_gtest_targets=(reverb_core_tests processor_tests editor_tests reliability_tests)
tsan_targets=(processor_tests reliability_tests)
concurrency_filter='*Concurrency*:*ThreadSafety*:*Stress*'

summary=()
failures=0

section() { printf '\n==== %s ====\n' "$*"; }

record() { # name, status, started-at seconds, detail
    local elapsed=$((SECONDS - $3))
    summary+=("$(printf '%-34s %-6s %4d s  %s' "$1" "$2" "$elapsed" "$4")")
    [[ $2 == passed ]] || failures=$((failures + 1))
}

configure() { # build dir, then cmake arguments
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DORVANE_BUILD_BENCHMARKS=OFF "$@" >"$dir.configure.log" 2>&1 \
        || { cat "$dir.configure.log"; return 1; }
}

available_targets() { # build dir, then wanted targets: prints those the build defines
    local dir=$1
    shift
    local all
    all=$(cmake --build "$dir" --target help 2>/dev/null)
    for target in "$@"; do
        grep -qE "^(\.\.\. )?$target(:| )" <<<"$all" && echo "$target"
    done
}

executable() { # build dir, target name: the built program (JUCE apps live in an artefacts folder)
    find "$1" -type f -name "$2" -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1
}

# Some editor tests need a display: give them one of their own when there is none.
with_display() {
    if [[ -z ${DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then
        xvfb-run -a "$@"
    else
        "$@"
    fi
}

run_gtests() { # program, then gtest arguments; sets ran to the number of tests run
    local output status
    output=$(with_display "$@" 2>&1)
    status=$?
    printf '%s\n' "$output"
    ran=$(grep -oE '^\[==========\] [0-9]+ tests? from' <<<"$output" | tail -n 1 | grep -oE '[0-9]+' || echo 0)
    return $status
}

# ---- 1. Release build and the whole suite --------------------------------------------------------
leg_release() {
    local started=$SECONDS
    section "Release build and all tests"
    if ! BUILD_DIR=$build_dir "$root/tools/build.sh"; then
        record "release: build" FAILED "$started" "see the build output above"
        return
    fi
    local log=$build_dir/ctest.log
    if ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$jobs" 2>&1 | tee "$log"; then
        record "release: ctest" passed "$started" "$(grep -E 'tests passed' "$log" | tail -n 1)"
    else
        record "release: ctest" FAILED "$started" "$(grep -E 'tests passed' "$log" | tail -n 1)"
    fi
}

# ---- 2. AddressSanitizer + UndefinedBehaviorSanitizer -----------------------------------------
leg_asan() {
    local started=$SECONDS
    section "AddressSanitizer + UndefinedBehaviorSanitizer"
    mkdir -p "$asan_dir"
    if ! configure "$asan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZERS=address,undefined; then
        record "asan+ubsan: configure" FAILED "$started" ""
        return
    fi
    mapfile -t targets < <(available_targets "$asan_dir" "${sanitized_gtest_targets[@]}")
    if ! cmake --build "$asan_dir" -j "$jobs" --target "${targets[@]}"; then
        record "asan+ubsan: build" FAILED "$started" "${targets[*]}"
        return
    fi

    local total=0 failed=()
    for target in "${targets[@]}"; do
        local program
        program=$(executable "$asan_dir" "$target")
        echo "-- $target"
        ran=0
        run_gtests "$program" --gtest_brief=1 || failed+=("$target")
        total=$((total + ran))
    done

    if ((${#failed[@]})); then
        record "asan+ubsan: tests" FAILED "$started" "failed: ${failed[*]}"
    else
        record "asan+ubsan: tests" passed "$started" "$total tests"
    fi
}

# ---- 3. ThreadSanitizer on the concurrency tests -----------------------------------------------
leg_tsan() {
    local started=$SECONDS
    section "ThreadSanitizer: concurrency tests"
    mkdir -p "$tsan_dir"
    if ! configure "$tsan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZERS=thread; then
        record "tsan: configure" FAILED "$started" ""
        return
    fi
    mapfile -t targets < <(available_targets "$tsan_dir" "${tsan_targets[@]}")
    if ! cmake --build "$tsan_dir" -j "$jobs" --target "${targets[@]}"; then
        record "tsan: build" FAILED "$started" "${targets[*]}"
        return
    fi

    local total=0 failed=()
    for target in "${targets[@]}"; do
        local program runner=()
        program=$(executable "$tsan_dir" "$target")
        # ThreadSanitizer cannot map its shadow memory under strong address randomisation.
        "$program" --gtest_list_tests >/dev/null 2>&1 || runner=(setarch "$(uname -m)" -R)
        echo "-- $target ${runner[*]}"
        ran=0
        run_gtests "${runner[@]}" "$program" --gtest_brief=1 --gtest_filter="$concurrency_filter" || failed+=("$target")
        total=$((total + ran))
    done

    if ((${#failed[@]})); then
        record "tsan: concurrency tests" FAILED "$started" "failed: ${failed[*]}"
    elif ((total == 0)); then
        record "tsan: concurrency tests" FAILED "$started" "no concurrency test found"
    else
        record "tsan: concurrency tests" passed "$started" "$total tests"
    fi
}

# ---- 4. The fuzzers ---------------------------------------------------------------------------
fuzz_one() { # name: runs its fuzzer from the committed corpus for the bounded time
    local name=$1 program=$2
    local scratch=$fuzz_dir/corpus-$name artifacts=$fuzz_dir/crashes-$name
    rm -rf "$scratch" "$artifacts"
    mkdir -p "$scratch" "$artifacts"
    # New inputs go to the scratch folder; the committed corpus is only read.
    "$program" "$scratch" "$root/fuzz/corpus/$name" -max_total_time="$fuzz_seconds" -timeout=60 \
        -rss_limit_mb=4096 -max_len=16384 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        >"$fuzz_dir/fuzz-$name.log" 2>&1
}

leg_fuzz() {
    local started=$SECONDS
    section "Fuzzers, ${fuzz_seconds} s each, with AddressSanitizer + UndefinedBehaviorSanitizer"
    mkdir -p "$fuzz_dir"
    if ! CC=clang-14 CXX=clang++-14 configure "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVANE_SANITIZERS=address,undefined -DORVANE_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF; then
        record "fuzz: configure" FAILED "$started" ""
        return
    fi
    if ! cmake --build "$fuzz_dir" -j "$jobs" --target state_fuzzer audio_fuzzer; then
        record "fuzz: build" FAILED "$started" ""
        return
    fi

    local pids=() names=(state audio)
    for name in "${names[@]}"; do
        fuzz_one "$name" "$(executable "$fuzz_dir" "${name}_fuzzer")" &
        pids+=($!)
    done

    for i in "${!names[@]}"; do
        local name=${names[$i]} log=$fuzz_dir/fuzz-${names[$i]}.log status=0
        wait "${pids[$i]}" || status=$?
        local stats
        stats=$(grep -E 'stat::number_of_executed_units' "$log" | grep -oE '[0-9]+$')
        if ((status == 0)); then
            record "fuzz: $name" passed "$started" "${stats:-?} inputs, $(find "$fuzz_dir/corpus-$name" -type f | wc -l) new corpus entries"
        else
            tail -n 60 "$log"
            record "fuzz: $name" FAILED "$started" "crash input in $fuzz_dir/crashes-$name/ (log $log)"
        fi
    done
}

"$root/tools/install_deps.sh" || exit 1
leg_release
leg_asan
leg_tsan
leg_fuzz

section "Summary"
printf '%s\n' "${summary[@]}"
echo "legs: $((${#summary[@]} - failures)) passed, $failures failed"
((failures == 0))
